<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>ToolBox</name>
    <message>
        <source>Компания</source>
        <translation>Компания</translation>
    </message>
    <message>
        <source>Страна</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>Город</source>
        <translation>Город</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>Подобъект</source>
        <translation>Подобъект</translation>
    </message>
    <message>
        <source>Сенсор</source>
        <translation>Сенсор</translation>
    </message>
    <message>
        <source>Компания: </source>
        <translation>Компания: </translation>
    </message>
    <message>
        <source>Страна: </source>
        <translation>Страна: </translation>
    </message>
    <message>
        <source>Регион: </source>
        <translation>Регион: </translation>
    </message>
    <message>
        <source>Город: </source>
        <translation>Город: </translation>
    </message>
    <message>
        <source>Объект: </source>
        <translation>Объект: </translation>
    </message>
    <message>
        <source>Подобъект: </source>
        <translation>Подобъект: </translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>День:10 мин</source>
        <translation>День:10 мин</translation>
    </message>
    <message>
        <source>День:час</source>
        <translation>День:час</translation>
    </message>
    <message>
        <source>День</source>
        <translation>День</translation>
    </message>
    <message>
        <source>Дни</source>
        <translation>Дни</translation>
    </message>
    <message>
        <source>Неделя</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Месяц</source>
        <translation>Месяц</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Год</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>С:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>По:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Отобразить выбраный диапазон</source>
        <translation>Отобразить выбраный диапазон</translation>
    </message>
    <message>
        <source>Параметры отображения</source>
        <translation>Параметры отображения</translation>
    </message>
    <message>
        <source>Отобразить дополнительные настройки построения графиков</source>
        <translation>Отобразить дополнительные настройки построения графиков</translation>
    </message>
    <message>
        <source>Экспорт данных</source>
        <translation>Экспорт данных</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Среднее</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Показать/скрыть входы</source>
        <translation>Показать/скрыть входы</translation>
    </message>
    <message>
        <source>Показать/скрыть выходы</source>
        <translation>Показать/скрыть выходы</translation>
    </message>
    <message>
        <source>Показать/скрыть среднее значение</source>
        <translation>Показать/скрыть среднее значение</translation>
    </message>
    <message>
        <source>Показать/скрыть всё</source>
        <translation>Показать/скрыть всё</translation>
    </message>
    <message>
        <source>Линеаризация</source>
        <translation>Линеаризация</translation>
    </message>
    <message>
        <source>Интерполяция</source>
        <translation>Интерполяция</translation>
    </message>
    <message>
        <source>год</source>
        <translation>год</translation>
    </message>
</context>
</TS>
