<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>DataManager</name>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>дня</source>
        <translation>day</translation>
    </message>
    <message>
        <source>дней</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Нет данных за последние %1 %2</source>
        <translation>No data for the last %1 %2</translation>
    </message>
    <message>
        <source>Низкий уровень заряда</source>
        <translation>Low battery</translation>
    </message>
    <message>
        <source>
Проверьте свой уровень прав на FTP сервере</source>
        <translation>
Please check your user permissions on FTP</translation>
    </message>
    <message>
        <source>Ошибка подключения
</source>
        <translation>Connection failed
</translation>
    </message>
    <message>
        <source>Ответ сервера: </source>
        <translation>Server response: </translation>
    </message>
    <message>
        <source>Невозможно создать папку</source>
        <translation>Unable to create folder</translation>
    </message>
    <message>
        <source>Невозможно открыть папку</source>
        <translation>Unable to open folder</translation>
    </message>
    <message>
        <source>Невозможно создать файл</source>
        <translation>Unable to create file</translation>
    </message>
    <message>
        <source>Невозможно прочитать файл</source>
        <translation>Unable to read file</translation>
    </message>
    <message>
        <source>Невозможно удалить файл</source>
        <translation>Unable to delete file</translation>
    </message>
    <message>
        <source>Невозможно вернуться в корневой каталог</source>
        <translation>Unable to go back to root directory</translation>
    </message>
    <message>
        <source>Невозможно удалить временную папку</source>
        <translation>Unable to delete temporary folder</translation>
    </message>
    <message>
        <source>Успешное подключение</source>
        <translation>Connection successful</translation>
    </message>
    <message>
        <source>http://update.vistrella.example/update/test.log</source>
        <translation>http://update-en.vistrella.example/update/test.log</translation>
    </message>
    <message>
        <source>Доступны следующие обновления:</source>
        <translation>Following updates are available:</translation>
    </message>
    <message>
        <source>&lt;br align&quot;right&quot;&gt;&lt;a href=&apos;http://update.vistrella.example/update.html&apos;&gt;Подать заявку на получение пакета обновления&lt;/a&gt;&lt;/br&gt;</source>
        <translation>&lt;br align&quot;right&quot;&gt;&lt;a href=&apos;http://update-en.vistrella.example/update.html&apos;&gt;Apply for update&lt;/a&gt;&lt;/br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;- программа Vistrella Статистика версия </source>
        <translation>&lt;br&gt;- program Vistrella Statistics version </translation>
    </message>
    <message>
        <source>
- программа Vistrella Статистика версия </source>
        <translation>
- program Vistrella Statistics version </translation>
    </message>
    <message>
        <source>&lt;br&gt;- программа Vistrella Сенсор версия </source>
        <translation>&lt;br&gt;- Vistrella Sensor version </translation>
    </message>
    <message>
        <source>
- программа Vistrella Сенсор версия </source>
        <translation>
- Vistrella Sensor version </translation>
    </message>
    <message>
        <source>&lt;br&gt;- программное обеспечение счетчика версия </source>
        <translation>&lt;br&gt;- sensor software version</translation>
    </message>
    <message>
        <source>
- программное обеспечение счетчика версия </source>
        <translation>
- sensor sofware version </translation>
    </message>
    <message>
        <source>Доступны новые обновления</source>
        <translation>Update available</translation>
    </message>
</context>
</TS>
