<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_GB">
<context>
    <name>ViewImageControlPanel</name>
    <message>
        <source>Camera:</source>
        <translation>Камера:</translation>
    </message>
    <message>
        <source>Change speed (Ctrl+X)</source>
        <translation>Изменить скорость (Ctrl+X)</translation>
    </message>
    <message>
        <source>Change type: Ctrl+T</source>
        <translation>Изменить тип: Ctrl+T</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Дата: </translation>
    </message>
    <message>
        <source>Delay: 0,25 sec</source>
        <translation>Задержка: 0,25 сек</translation>
    </message>
    <message>
        <source>Delay: 0,5 sec</source>
        <translation>Задержка: 0,5 сек</translation>
    </message>
    <message>
        <source>Delay: 1 sec</source>
        <translation>Задержка: 1 сек</translation>
    </message>
    <message>
        <source>Delay: 1,5 sec</source>
        <translation>Задержка: 1,5 сек</translation>
    </message>
    <message>
        <source>Delay: 2 sec</source>
        <translation>Задержка: 2 сек</translation>
    </message>
    <message>
        <source>Delay: 2,5 sec</source>
        <translation>Задержка: 2,5 сек</translation>
    </message>
    <message>
        <source>Delay: 3 sec</source>
        <translation>Задержка: 3 сек</translation>
    </message>
    <message>
        <source>Delay: 4 sec</source>
        <translation>Задержка: 4 сек</translation>
    </message>
    <message>
        <source>Delay: 5 sec</source>
        <translation>Задержка: 5 сек</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Плотность</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>С:</translation>
    </message>
    <message>
        <source>Next image (Ctrl+Right)</source>
        <translation>Следующее изображение (Ctrl+стрелка вправо)</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Нет данных</translation>
    </message>
    <message>
        <source>No images with preset filters</source>
        <translation>Нет изображений с заданными фильтрами</translation>
    </message>
    <message>
        <source>Non-repeat (Ctrl+L)</source>
        <translation>Не повторять (Ctrl+L)</translation>
    </message>
    <message>
        <source>Play (Ctrl+P)</source>
        <translation>Запустить (Ctrl+P)</translation>
    </message>
    <message>
        <source>Previous camera: Ctrl+Shift+C
Next camera: Ctrl+C</source>
        <translation>Предыдущая камера: Ctrl+Shift+C
Следующая камера: Ctrl+C</translation>
    </message>
    <message>
        <source>Previous day: Ctrl+Down
Next day:Ctrl+Up</source>
        <translation>Предыдующий день: Ctrl+стрелка вниз
Следующий день: Ctrl+стрелка вверх</translation>
    </message>
    <message>
        <source>Previous day: Ctrl+Shift+Down
Next day:Ctrl+Shift+Up</source>
        <translation>Предыдующий день: Ctrl+Shift+стрелка вниз
Следующий день: Ctrl+Shift+стрелка вверх</translation>
    </message>
    <message>
        <source>Previous hour: Alt+Down
Next hour:Alt+Up</source>
        <translation>Предыдущий час: Alt+стрелка вниз
Следующий час: Alt+стрелка вверх</translation>
    </message>
    <message>
        <source>Previous hour: Alt+Shift+Down
Next hour:Alt+Shift+Up</source>
        <translation>Предыдущий час: Alt+Shift+стрелка вниз
Следующий час: Alt+Shift+стрелка вверх</translation>
    </message>
    <message>
        <source>Previous image (Ctrl+Left)</source>
        <translation>Предыдущее изображение (Ctrl+стрелка влево)</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Repeat (Ctrl+L)</source>
        <translation>Повторять (Ctrl+L)</translation>
    </message>
    <message>
        <source>Set datetime filters (Ctrl+S)</source>
        <translation>Установить фильтры даты и времени (Ctrl+S)</translation>
    </message>
    <message>
        <source>Set datetime filters (Ctrl+S)
Default datetime filters (Ctrl+D)
Reset datetime filters (Ctrl+R)</source>
        <translation>Установить фильтры даты и времени: Ctrl+S
Установить фильтры даты и времени по умолчанию: Ctrl+D
Сбросить фильтры даты и времени: Ctrl+R</translation>
    </message>
    <message>
        <source>Set datetime filters: Ctrl+S
Set default datetime filters: Ctrl+D
Reset datetime filter: Ctrl+R</source>
        <translation>Установить фильтры даты и времени: Ctrl+S
Установить по умолчанию фильтры даты и времени: Ctrl+D
Сбросить фильтры даты и времени: Ctrl+R</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Stop (Ctrl+P)</source>
        <translation>Остановить (Ctrl+P)</translation>
    </message>
    <message>
        <source>This directory does not exist</source>
        <translation>Данной директории не существует</translation>
    </message>
    <message>
        <source>Time span:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>Time: </source>
        <translation>Время: </translation>
    </message>
    <message>
        <source>To:</source>
        <translation>По:</translation>
    </message>
    <message>
        <source>Trackdensity</source>
        <translation>Треки</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
</context>
<context>
    <name>ViewImageTab</name>
    <message>
        <source>Filter:</source>
        <translation>Фильтр:</translation>
    </message>
    <message>
        <source>Filter: Ctrl+F</source>
        <translation>Фильтр: Ctrl+F</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Данные:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загружать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Удалить?</translation>
    </message>
    <message>
        <source>Are you sure that want to delete this path?</source>
        <translation>Вы уверены, что хотите удалить этот путь?</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels</source>
        <translation>Изображение слишком велико для показа: %1 x %2 пикселей</translation>
    </message>
</context>
</TS>
