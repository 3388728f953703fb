<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>DataManager</name>
    <message>
        <source>Невозможно создать каталог </source>
        <translation>Невозможно создать каталог </translation>
    </message>
</context>
</TS>
