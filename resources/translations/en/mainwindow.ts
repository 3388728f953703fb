<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>VISTRELLA Статистика</source>
        <translation>VISTRELLA Statistics</translation>
    </message>
    <message>
        <source>VISTRELLA  Статистика</source>
        <translation>VISTRELLA Statistics</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Гистограммы</source>
        <translation>Bar charts</translation>
    </message>
    <message>
        <source>Таблицы</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Аналитика</source>
        <translation>Analytics</translation>
    </message>
    <message>
        <source>Плотность</source>
        <translation>Heat map</translation>
    </message>
    <message>
        <source>Круговые</source>
        <translation>Pie Charts</translation>
    </message>
    <message>
        <source>Videoanalytics</source>
        <translation>Videoanalytics</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Настройки программы</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Проверить обновления</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Проверить обновления программы</source>
        <translation>Check for program updates</translation>
    </message>
    <message>
        <source>Синхронизация</source>
        <translation>Synchronization</translation>
    </message>
    <message>
        <source>Загрузить данные c FTP сервера</source>
        <translation>Upload data from FTP</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Выход из программы</source>
        <translation>Program exit</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Мониторинг</source>
        <translation>Monitoring</translation>
    </message>
    <message>
        <source>Мониторинг состояния счетчиков</source>
        <translation>Monitoring of sensors state</translation>
    </message>
    <message>
        <source>Меню</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Выгрузка завершена</source>
        <translation>Uploading complete</translation>
    </message>
    <message>
        <source>VISTRELLA: выгрузка завершена</source>
        <translation>VISTRELLA: uploading complete</translation>
    </message>
    <message>
        <source>VISTRELLA: Синхронизация выполнена</source>
        <translation>VISTRELLA: Synchronization complete</translation>
    </message>
    <message>
        <source>VISTRELLA: Требуется диагностика счетчиков</source>
        <translation>VISTRELLA: Sensors diagnostic requires</translation>
    </message>
    <message>
        <source>Идет синхронизация базы данных с сервером FTP</source>
        <translation>Synchronizing with FTP</translation>
    </message>
    <message>
        <source>Время последней синхронизации </source>
        <translation>Last synchronization time </translation>
    </message>
    <message>
        <source>Результат: неуспешно</source>
        <translation>Result: failed</translation>
    </message>
    <message>
        <source>Результат: успешно</source>
        <translation>Result: success</translation>
    </message>
    <message>
        <source>Модуль статистики. Версия </source>
        <translation>Statistics module. Version </translation>
    </message>
    <message>
        <source>© VISTRELLA. Все права защищены.</source>
        <translation>© VISTRELLA. All rights reserved.</translation>
    </message>
    <message>
        <source>https://vistrella.example/ru/statistics/help/</source>
        <translation>https://vistrella.example/en/statistics/help/</translation>
    </message>
    <message>
        <source>https://vistrella.example/ru/statistics/update/</source>
        <translation>https://vistrella.example/en/statistics/update/</translation>
    </message>
    <message>
        <source>https://vistrella.example/ru/</source>
        <translation>https://vistrella.example/en/</translation>
    </message>
    <message>
        <source>Synchronization of videoanalytics data from the FTP server</source>
        <translation>Synchronization of videoanalytics data from the FTP server</translation>
    </message>
</context>
</TS>
