<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>MMMM yyyyг.</source>
        <translation>MMMM yyyyг.</translation>
    </message>
    <message>
        <source>dddd d MMM yyyyг.</source>
        <translation>dddd d MMM yyyyг.</translation>
    </message>
    <message>
        <source>hh:mm dddd d MMM yyyyг.</source>
        <translation>hh:mm dddd d MMM yyyyг.</translation>
    </message>
    <message>
        <source>hh:mm dddd dd MMM yyyyг.</source>
        <translation>hh:mm dddd dd MMM yyyyг.</translation>
    </message>
    <message>
        <source>yyyyг.</source>
        <translation>yyyyг.</translation>
    </message>
</context>
</TS>
