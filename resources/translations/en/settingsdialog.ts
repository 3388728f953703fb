<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CSVManager</name>
    <message><source>Компания</source><translation>Company</translation></message>
    <message><source>Страна</source><translation>Country</translation></message>
    <message><source>Регион</source><translation>Region</translation></message>
    <message><source>Город</source><translation>City</translation></message>
    <message><source>Объект</source><translation>Object</translation></message>
    <message><source>Подобъект</source><translation>Subobject</translation></message>
    <message><source>Вход</source><translation>In</translation></message>
    <message><source>Выход</source><translation>Out</translation></message>
    <message><source>Среднее</source><translation>Average</translation></message>
    <message><source>Блокировка</source><translation>Blocking</translation></message>
    <message><source>Дата</source><translation>Date</translation></message>
    <message><source>Вкл.</source><translation>Switch on</translation></message>
    <message><source>Выкл.</source><translation>Switch off</translation></message>
    <message><source>Невозможно создать каталог </source><translation>Unable to create directory </translation></message>
    <message><source>Невозможно сохранить файл </source><translation>Unable to save file </translation></message>
</context>
</TS>
