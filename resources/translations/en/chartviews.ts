<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>DayMonthAnalyticModel</name>
    <message>
        <source>Дни</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Месяцы</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>Года</source>
        <translation>Years</translation>
    </message>
</context>
<context>
    <name>PlotAnalytics</name>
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
        <translation>Average</translation>
    </message>
    <message>
        <source>Неделя с %1 %2 по %3 %4 %5 года</source>
        <translation>Week from %1 %2 to %3 %4 %5</translation>
    </message>
</context>
<context>
    <name>PlotSpectogram</name>
    <message>
        <source>Среднее </source>
        <translation>Average </translation>
    </message>
</context>
<context>
    <name>PlotPieChart</name>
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
        <translation>Average</translation>
    </message>
    <message>
        <source>Среднее </source>
        <translation>Average</translation>
    </message>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>month</translation>
    </message>
    <message>
        <source>год</source>
        <translation>year</translation>
    </message>
    <message>
        <source>интервал: </source>
        <translation>interval: </translation>
    </message>
    <message>
        <source>%1. %2. %3 %4 : %5%</source>
        <translation>%1. %2. %3 %4 : %5%</translation>
    </message>
</context>
</TS>
