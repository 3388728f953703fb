<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>ObjectTableModel</name>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Вх</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Вых</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Ср</source>
        <translation>Avr</translation>
    </message>
</context>
<context>
    <name>ObjectTable</name>
    <message>
        <source>Изменить цвет</source>
        <translation>Change color</translation>
    </message>
    <message>
        <source>Изменить цвет графика</source>
        <translation>Change color</translation>
    </message>
    <message>
        <source>Удалить из базы данных</source>
        <translation>Delete from database</translation>
    </message>
    <message>
        <source>Отключить от подсчета</source>
        <translation>Disable counting</translation>
    </message>
    <message>
        <source>Включить в подсчет</source>
        <translation>Enable counting</translation>
    </message>
    <message>
        <source>Поправка на сотрудников</source>
        <translation>Personnel correction</translation>
    </message>
    <message>
        <source>Площадь</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Количество сотрудников</source>
        <translation>Personnel number</translation>
    </message>
    <message>
        <source>Выберите цвет</source>
        <translation>Select color</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Выбранное Вами действие приведет к удалению текущей записи и всех данных, связанных с ней.
Вы действительно хотите удалить запись?</source>
        <translation>The action you have chosen will lead to deleting existing database and all related data.
Do you wish to continue?</translation>
    </message>
</context>
</TS>
