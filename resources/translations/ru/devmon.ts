<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>CorrectionEmployeeModel</name>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Поправка</source>
        <translation>Поправка</translation>
    </message>
    <message>
        <source>Ед. изм.</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>процент</source>
        <translation>процент</translation>
    </message>
    <message>
        <source>человек</source>
        <translation>человек</translation>
    </message>
</context>
<context>
    <name>CorrectionEmployeeDialog</name>
    <message>
        <source>Поправка на сотрудников</source>
        <translation>Поправка на сотрудников</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Удалить поправку?</source>
        <translation>Удалить поправку?</translation>
    </message>
    <message>
        <source>Ошибка удаления записи</source>
        <translation>Ошибка удаления записи</translation>
    </message>
    <message>
        <source>Поправка уже существует</source>
        <translation>Поправка уже существует</translation>
    </message>
    <message>
        <source>Ошибка добавления записи</source>
        <translation>Ошибка добавления записи</translation>
    </message>
</context>
<context>
    <name>CorrectionEmployeeAddDialog</name>
    <message>
        <source>Новая поправка</source>
        <translation>Новая поправка</translation>
    </message>
    <message>
        <source>Дата, с которой начинается учет</source>
        <translation>Дата, с которой начинается учет</translation>
    </message>
    <message>
        <source>Среднее количество входов сотрудников, на объекте, в течение дня</source>
        <translation>Среднее количество входов сотрудников, на объекте, в течение дня</translation>
    </message>
    <message>
        <source>человек</source>
        <translation>человек</translation>
    </message>
    <message>
        <source>процент</source>
        <translation>процент</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Вы ввели некорректное значение в процентах.
Введите значение от 0,001 до 100</source>
        <translation>Вы ввели некорректное значение в процентах.
Введите значение от 0,001 до 100</translation>
    </message>
</context>
<context>
    <name>DeviceTableModel</name>
    <message>
        <source>Адрес</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Уведомлять</source>
        <translation>Уведомлять</translation>
    </message>
    <message>
        <source>Компания</source>
        <translation>Компания</translation>
    </message>
    <message>
        <source>Страна</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>Город</source>
        <translation>Город</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>Подобъект</source>
        <translation>Подобъект</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>T°C</source>
        <translation>T°C</translation>
    </message>
    <message>
        <source>Заряд %|V</source>
        <translation>Заряд %|V</translation>
    </message>
    <message>
        <source>Cигнал dBm</source>
        <translation>Cигнал dBm</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Версия ПО</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Синхронизирован </source>
        <translation>Синхронизирован </translation>
    </message>
    <message>
        <source> в </source>
        <translation> в </translation>
    </message>
    <message>
        <source>Параметры работы не установлены</source>
        <translation>Параметры работы не установлены</translation>
    </message>
    <message>
        <source>Дата и время имеют не верный формат</source>
        <translation>Дата и время имеют не верный формат</translation>
    </message>
    <message>
        <source>Не задан</source>
        <translation>Не задан</translation>
    </message>
</context>
<context>
    <name>DeviceMonitorDialog</name>
    <message>
        <source>Мониторинг счетчиков</source>
        <translation>Мониторинг счетчиков</translation>
    </message>
    <message>
        <source>Проводные</source>
        <translation>Проводные</translation>
    </message>
    <message>
        <source>Беспроводные</source>
        <translation>Беспроводные</translation>
    </message>
    <message>
        <source>Видеосчетчики</source>
        <translation>Видеосчетчики</translation>
    </message>
</context>
<context>
    <name>ToolBox</name>
    <message>
        <source>Количество сотрудников </source>
        <translation>Количество сотрудников </translation>
    </message>
    <message>
        <source>Введите количество сотрудников</source>
        <translation>Введите количество сотрудников</translation>
    </message>
    <message>
        <source>Площадь объекта</source>
        <translation>Площадь объекта</translation>
    </message>
    <message>
        <source>Введите площадь в квадратных метрах</source>
        <translation>Введите площадь в квадратных метрах</translation>
    </message>
    <message>
        <source>Невозможно удалить запись</source>
        <translation>Невозможно удалить запись</translation>
    </message>
    <message>
        <source>Удаление записи прошло успешно.
 Для полного удаления записи вам необходимо удалить данные с FTP сервера.</source>
        <translation>Удаление записи прошло успешно.
 Для полного удаления записи вам необходимо удалить данные с FTP сервера.</translation>
    </message>
</context>
</TS>
