<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>PlotVisitors</name>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Перетащите график мышью вправо</source>
        <translation>Drag the chart to the right with the mouse</translation>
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
        <translation>Average</translation>
    </message>
    <message>
        <source>Блок выкл.</source>
        <translation>Blocking off</translation>
    </message>
    <message>
        <source>Блок вкл.</source>
        <translation>Blocking on</translation>
    </message>
</context>
</TS>
