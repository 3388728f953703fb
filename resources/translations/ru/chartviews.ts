<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>DayMonthAnalyticModel</name>
    <message>
        <source>Дни</source>
        <translation>Дни</translation>
    </message>
    <message>
        <source>Месяцы</source>
        <translation>Месяцы</translation>
    </message>
    <message>
        <source>Года</source>
        <translation>Года</translation>
    </message>
</context>
<context>
    <name>PlotAnalytics</name>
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
        <source>Неделя с %1 %2 по %3 %4 %5 года</source>
        <translation>Неделя с %1 %2 по %3 %4 %5 года</translation>
    </message>
</context>
<context>
    <name>PlotSpectogram</name>
    <message>
        <source>Среднее </source>
        <translation>Среднее </translation>
    </message>
</context>
<context>
    <name>PlotPieChart</name>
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
        <source>Среднее </source>
        <translation>Среднее </translation>
    </message>
    <message>
        <source>день</source>
        <translation>день</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>месяц</translation>
    </message>
    <message>
        <source>год</source>
        <translation>год</translation>
    </message>
    <message>
        <source>интервал: </source>
        <translation>интервал: </translation>
    </message>
    <message>
        <source>%1. %2. %3 %4 : %5%</source>
        <translation>%1. %2. %3 %4 : %5%</translation>
    </message>
</context>
</TS>
