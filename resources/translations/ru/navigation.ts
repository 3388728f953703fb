<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>ObjectTableModel</name>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Вх</source>
        <translation>Вх</translation>
    </message>
    <message>
        <source>Вых</source>
        <translation>Вых</translation>
    </message>
    <message>
        <source>Ср</source>
        <translation>Ср</translation>
    </message>
</context>
<context>
    <name>ObjectTable</name>
    <message>
        <source>Изменить цвет</source>
        <translation>Изменить цвет</translation>
    </message>
    <message>
        <source>Изменить цвет графика</source>
        <translation>Изменить цвет графика</translation>
    </message>
    <message>
        <source>Удалить из базы данных</source>
        <translation>Удалить из базы данных</translation>
    </message>
    <message>
        <source>Отключить от подсчета</source>
        <translation>Отключить от подсчета</translation>
    </message>
    <message>
        <source>Включить в подсчет</source>
        <translation>Включить в подсчет</translation>
    </message>
    <message>
        <source>Поправка на сотрудников</source>
        <translation>Поправка на сотрудников</translation>
    </message>
    <message>
        <source>Площадь</source>
        <translation>Площадь</translation>
    </message>
    <message>
        <source>Количество сотрудников</source>
        <translation>Количество сотрудников</translation>
    </message>
    <message>
        <source>Выберите цвет</source>
        <translation>Выберите цвет</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Выбранное Вами действие приведет к удалению текущей записи и всех данных, связанных с ней.
Вы действительно хотите удалить запись?</source>
        <translation>Выбранное Вами действие приведет к удалению текущей записи и всех данных, связанных с ней.
Вы действительно хотите удалить запись?</translation>
    </message>
</context>
</TS>
