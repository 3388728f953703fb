<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CorrectionEmployeeModel</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Поправка</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Ед. изм.</source>
        <translation>Unit of measure</translation>
    </message>
    <message>
        <source>процент</source>
        <translation>percent</translation>
    </message>
    <message>
        <source>человек</source>
        <translation>men</translation>
    </message>
</context>
<context>
    <name>CorrectionEmployeeDialog</name>
    <message>
        <source>Поправка на сотрудников</source>
        <translation>Personell correction</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Удалить поправку?</source>
        <translation>Delete correction?</translation>
    </message>
    <message>
        <source>Ошибка удаления записи</source>
        <translation>Fail to delete</translation>
    </message>
    <message>
        <source>Поправка уже существует</source>
        <translation>Correction already exists</translation>
    </message>
    <message>
        <source>Ошибка добавления записи</source>
        <translation>Fail to add</translation>
    </message>
</context>
<context>
    <name>CorrectionEmployeeAddDialog</name>
    <message>
        <source>Новая поправка</source>
        <translation>New correction</translation>
    </message>
    <message>
        <source>Дата, с которой начинается учет</source>
        <translation>Starting date</translation>
    </message>
    <message>
        <source>Среднее количество входов сотрудников, на объекте, в течение дня</source>
        <translation>Average number of personnel for one day</translation>
    </message>
    <message>
        <source>человек</source>
        <translation>men</translation>
    </message>
    <message>
        <source>процент</source>
        <translation>percent</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Вы ввели некорректное значение в процентах.
Введите значение от 0,001 до 100</source>
        <translation>You have entered incorrect number.
Please choose from 0,001 to 100 percent</translation>
    </message>
</context>
<context>
    <name>DeviceTableModel</name>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Уведомлять</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>Компания</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Страна</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Город</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Подобъект</source>
        <translation>Subobject</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>T°C</source>
        <translation>T°C</translation>
    </message>
    <message>
        <source>Заряд %|V</source>
        <translation>Charge %|V</translation>
    </message>
    <message>
        <source>Cигнал dBm</source>
        <translation>Signal dBm</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Синхронизирован </source>
        <translation>Synchronized </translation>
    </message>
    <message>
        <source> в </source>
        <translation> at </translation>
    </message>
    <message>
        <source>Параметры работы не установлены</source>
        <translation>Working settings are not configured</translation>
    </message>
    <message>
        <source>Дата и время имеют не верный формат</source>
        <translation>Invalid format for date and time</translation>
    </message>
    <message>
        <source>Не задан</source>
        <translation>Is not set</translation>
    </message>
</context>
<context>
    <name>DeviceMonitorDialog</name>
    <message>
        <source>Мониторинг счетчиков</source>
        <translation>Sensors monitoring</translation>
    </message>
    <message>
        <source>Проводные</source>
        <translation>Wired</translation>
    </message>
    <message>
        <source>Беспроводные</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <source>Видеосчетчики</source>
        <translation>Video counters</translation>
    </message>
</context>
<context>
    <name>ToolBox</name>
    <message>
        <source>Количество сотрудников </source>
        <translation>Personnel number </translation>
    </message>
    <message>
        <source>Введите количество сотрудников</source>
        <translation>Enter personnel number</translation>
    </message>
    <message>
        <source>Площадь объекта</source>
        <translation>Object area</translation>
    </message>
    <message>
        <source>Введите площадь в квадратных метрах</source>
        <translation>Enter area in square meters</translation>
    </message>
    <message>
        <source>Невозможно удалить запись</source>
        <translation>Unable to delete</translation>
    </message>
    <message>
        <source>Удаление записи прошло успешно.
 Для полного удаления записи вам необходимо удалить данные с FTP сервера.</source>
        <translation>Deleted successfully.
 To permanently remove files please delete from FTP server.</translation>
    </message>
</context>
</TS>
