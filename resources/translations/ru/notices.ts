<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>DataManager</name>
    <message>
        <source>день</source>
        <translation>день</translation>
    </message>
    <message>
        <source>дня</source>
        <translation>дня</translation>
    </message>
    <message>
        <source>дней</source>
        <translation>дней</translation>
    </message>
    <message>
        <source>Нет данных за последние %1 %2</source>
        <translation>Нет данных за последние %1 %2</translation>
    </message>
    <message>
        <source>Низкий уровень заряда</source>
        <translation>Низкий уровень заряда</translation>
    </message>
    <message>
        <source>
Проверьте свой уровень прав на FTP сервере</source>
        <translation>
Проверьте свой уровень прав на FTP сервере</translation>
    </message>
    <message>
        <source>Ошибка подключения
</source>
        <translation>Ошибка подключения
</translation>
    </message>
    <message>
        <source>Ответ сервера: </source>
        <translation>Ответ сервера: </translation>
    </message>
    <message>
        <source>Невозможно создать папку</source>
        <translation>Невозможно создать папку</translation>
    </message>
    <message>
        <source>Невозможно открыть папку</source>
        <translation>Невозможно открыть папку</translation>
    </message>
    <message>
        <source>Невозможно создать файл</source>
        <translation>Невозможно создать файл</translation>
    </message>
    <message>
        <source>Невозможно прочитать файл</source>
        <translation>Невозможно прочитать файл</translation>
    </message>
    <message>
        <source>Невозможно удалить файл</source>
        <translation>Невозможно удалить файл</translation>
    </message>
    <message>
        <source>Невозможно вернуться в корневой каталог</source>
        <translation>Невозможно вернуться в корневой каталог</translation>
    </message>
    <message>
        <source>Невозможно удалить временную папку</source>
        <translation>Невозможно удалить временную папку</translation>
    </message>
    <message>
        <source>Успешное подключение</source>
        <translation>Успешное подключение</translation>
    </message>
    <message>
        <source>http://update.vistrella.example/update/test.log</source>
        <translation>http://update.vistrella.example/update/test.log</translation>
    </message>
    <message>
        <source>Доступны следующие обновления:</source>
        <translation>Доступны следующие обновления:</translation>
    </message>
    <message>
        <source>&lt;br align&quot;right&quot;&gt;&lt;a href=&apos;http://update.vistrella.example/update.html&apos;&gt;Подать заявку на получение пакета обновления&lt;/a&gt;&lt;/br&gt;</source>
        <translation>&lt;br align&quot;right&quot;&gt;&lt;a href=&apos;http://update.vistrella.example/update.html&apos;&gt;Подать заявку на получение пакета обновления&lt;/a&gt;&lt;/br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;- программа Vistrella Статистика версия </source>
        <translation>&lt;br&gt;- программа Vistrella Статистика версия </translation>
    </message>
    <message>
        <source>
- программа Vistrella Статистика версия </source>
        <translation>
- программа Vistrella Статистика версия </translation>
    </message>
    <message>
        <source>&lt;br&gt;- программа Vistrella Сенсор версия </source>
        <translation>&lt;br&gt;- программа Vistrella Сенсор версия </translation>
    </message>
    <message>
        <source>
- программа Vistrella Сенсор версия </source>
        <translation>
- программа Vistrella Сенсор версия </translation>
    </message>
    <message>
        <source>&lt;br&gt;- программное обеспечение счетчика версия </source>
        <translation>&lt;br&gt;- программное обеспечение счетчика версия </translation>
    </message>
    <message>
        <source>
- программное обеспечение счетчика версия </source>
        <translation>
- программное обеспечение счетчика версия </translation>
    </message>
    <message>
        <source>Доступны новые обновления</source>
        <translation>Доступны новые обновления</translation>
    </message>
</context>
</TS>
