<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>PlotVisitors</name>
    <message>
        <source>Назад</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Перетащите график мышью вправо</source>
        <translation>Перетащите график мышью вправо</translation>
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
        <source>Блок выкл.</source>
        <translation>Блок выкл.</translation>
    </message>
    <message>
        <source>Блок вкл.</source>
        <translation>Блок вкл.</translation>
    </message>
</context>
</TS>
