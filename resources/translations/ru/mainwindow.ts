<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Synchronization of videoanalytics data from the FTP server</source>
        <translation>Идёт синхронизация данных видеоаналитики с сервером FTP</translation>
    </message>
</context>
</TS>
