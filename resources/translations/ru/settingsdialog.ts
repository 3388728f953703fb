<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>CSVManager</name>
    <message><source>Компания</source><translation>Компания</translation></message>
    <message><source>Страна</source><translation>Страна</translation></message>
    <message><source>Регион</source><translation>Регион</translation></message>
    <message><source>Город</source><translation>Город</translation></message>
    <message><source>Объект</source><translation>Объект</translation></message>
    <message><source>Подобъект</source><translation>Подобъект</translation></message>
    <message><source>Вход</source><translation>Вход</translation></message>
    <message><source>Выход</source><translation>Выход</translation></message>
    <message><source>Среднее</source><translation>Среднее</translation></message>
    <message><source>Блокировка</source><translation>Блокировка</translation></message>
    <message><source>Дата</source><translation>Дата</translation></message>
    <message><source>Вкл.</source><translation>Вкл.</translation></message>
    <message><source>Выкл.</source><translation>Выкл.</translation></message>
    <message><source>Невозможно создать каталог </source><translation>Невозможно создать каталог </translation></message>
    <message><source>Невозможно сохранить файл </source><translation>Невозможно сохранить файл </translation></message>
</context>
</TS>
