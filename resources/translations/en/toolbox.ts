<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>ToolBox</name>
    <message>
        <source>Компания</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Страна</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Город</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Подобъект</source>
        <translation>Subobject</translation>
    </message>
    <message>
        <source>Сенсор</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Компания: </source>
        <translation>Company: </translation>
    </message>
    <message>
        <source>Страна: </source>
        <translation>Country: </translation>
    </message>
    <message>
        <source>Регион: </source>
        <translation>Region: </translation>
    </message>
    <message>
        <source>Город: </source>
        <translation>City: </translation>
    </message>
    <message>
        <source>Объект: </source>
        <translation>Object: </translation>
    </message>
    <message>
        <source>Подобъект: </source>
        <translation>Subobject: </translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>День:10 мин</source>
        <translation>Day: 10 minutes</translation>
    </message>
    <message>
        <source>День:час</source>
        <translation>Day:hour</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Дни</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Неделя</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>Месяц</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Time span:</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Отобразить выбраный диапазон</source>
        <translation>Display selected range</translation>
    </message>
    <message>
        <source>Параметры отображения</source>
        <translation>Display options</translation>
    </message>
    <message>
        <source>Отобразить дополнительные настройки построения графиков</source>
        <translation>Display additional settings for graphs</translation>
    </message>
    <message>
        <source>Экспорт данных</source>
        <translation>Data export</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Avg</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Показать/скрыть входы</source>
        <translation>Show/hide in</translation>
    </message>
    <message>
        <source>Показать/скрыть выходы</source>
        <translation>Show/hide out</translation>
    </message>
    <message>
        <source>Показать/скрыть среднее значение</source>
        <translation>Show/hide average</translation>
    </message>
    <message>
        <source>Показать/скрыть всё</source>
        <translation>Show/hide all</translation>
    </message>
    <message>
        <source>Линеаризация</source>
        <translation>Linearization</translation>
    </message>
    <message>
        <source>Интерполяция</source>
        <translation>Interpolation</translation>
    </message>
    <message>
        <source>год</source>
        <translation>year</translation>
    </message>
</context>
</TS>
