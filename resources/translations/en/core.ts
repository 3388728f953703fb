<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>MMMM yyyyг.</source>
        <translation>MMMM yyyy</translation>
    </message>
    <message>
        <source>dddd d MMM yyyyг.</source>
        <translation>dddd d MMM yyyy</translation>
    </message>
    <message>
        <source>hh:mm dddd d MMM yyyyг.</source>
        <translation>hh:mm dddd d MMM yyyy</translation>
    </message>
    <message>
        <source>hh:mm dddd dd MMM yyyyг.</source>
        <translation>hh:mm dddd dd MMM yyyy</translation>
    </message>
    <message>
        <source>yyyyг.</source>
        <translation>yyyy</translation>
    </message>
</context>
</TS>
