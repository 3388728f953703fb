<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>DataManager</name>
    <message>
        <source>Невозможно создать каталог </source>
        <translation>Unable to create directory </translation>
    </message>
</context>
</TS>
