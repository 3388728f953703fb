<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CSVManager</name>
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
        <source>Вход</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Блокировка</source>
        <translation>Blocking</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>Switch on</translation>
    </message>
    <message>
        <source>Выкл.</source>
        <translation>Switch off</translation>
    </message>
    <message>
        <source>Невозможно создать каталог </source>
        <translation>Unable to create directory </translation>
    </message>
    <message>
        <source>Невозможно сохранить файл </source>
        <translation>Unable to save file </translation>
    </message>
</context>
<context>
    <name>CSVManagerWidget</name>
    <message>
        <source>Активировать автоматическую выгрузку</source>
        <translation>Enable auto download</translation>
    </message>
    <message>
        <source>день: 10 минут</source>
        <translation>day: 10 minutes</translation>
    </message>
    <message>
        <source>день: час</source>
        <translation>day: hour</translation>
    </message>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>month</translation>
    </message>
    <message>
        <source>год</source>
        <translation>year</translation>
    </message>
    <message>
        <source>Provide the path</source>
        <translation>Provide the Path</translation>
    </message>
    <message>
        <source>каждые 10 минут</source>
        <translation>every 10 minutes</translation>
    </message>
    <message>
        <source>каждые 30 минут</source>
        <translation>every 30 minutes</translation>
    </message>
    <message>
        <source>каждый час</source>
        <translation>every hour</translation>
    </message>
    <message>
        <source>каждые 3 часа</source>
        <translation>every 3 hours</translation>
    </message>
    <message>
        <source>каждые 6 часов</source>
        <translation>every 6 hours</translation>
    </message>
    <message>
        <source>каждые 12 часов</source>
        <translation>every 12 hours</translation>
    </message>
    <message>
        <source>Выгружать:</source>
        <translation>Upload:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Time span:</translation>
    </message>
    <message>
        <source>Путь:</source>
        <translation>Directory:</translation>
    </message>
    <message>
        <source>Выгружать данные следующих уровней:</source>
        <translation>Download for the following levels:</translation>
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
        <source>Выгрузка вручную:</source>
        <translation>Upload manually:</translation>
    </message>
    <message>
        <source>Выгрузить</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Выполнено:</source>
        <translation>Completed:</translation>
    </message>
    <message>
        <source>Выбрать каталог</source>
        <translation>Select directory</translation>
    </message>
    <message>
        <source>Идет выгрузка данных</source>
        <translation>Uploading data</translation>
    </message>
    <message>
        <source>Последняя выгрузка была выполнена </source>
        <translation>Last download was </translation>
    </message>
    <message>
        <source> в </source>
        <translation> at </translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Download videoanalytics</source>
        <translation>Download videoanalytics</translation>
    </message>
    <message>
        <source>Download text log files</source>
        <translation>Download text log files</translation>
    </message>
    <message>
        <source>Provide the path to videoanalytics</source>
        <translation>Provide the path to videoanalytics</translation>
    </message>
    <message>
        <source>Path to videoanalytics</source>
        <translation>Path to videoanalytics</translation>
    </message>
    <message>
        <source>База данных</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>3 дня</source>
        <translation>3 days</translation>
    </message>
    <message>
        <source>1 неделя</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>2 недели</source>
        <translation>2 weeks</translation>
    </message>
    <message>
        <source>1 месяц</source>
        <translation>1 month</translation>
    </message>
    <message>
        <source>3 месяца</source>
        <translation>3 months</translation>
    </message>
    <message>
        <source>6 месяцев</source>
        <translation>6 months</translation>
    </message>
    <message>
        <source>1 год</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>2 года</source>
        <translation>2 years</translation>
    </message>
    <message>
        <source>3 года</source>
        <translation>3 years</translation>
    </message>
    <message>
        <source>4 года</source>
        <translation>4 years</translation>
    </message>
    <message>
        <source>5 лет</source>
        <translation>5 years</translation>
    </message>
    <message>
        <source>15 минут</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>45 минут</source>
        <translation>45 minutes</translation>
    </message>
    <message>
        <source>60 минут</source>
        <translation>60 minutes</translation>
    </message>
    <message>
        <source>90 минут</source>
        <translation>90 minutes</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>3 часа</source>
        <translation>3 hours</translation>
    </message>
    <message>
        <source>4 часа</source>
        <translation>4 hours</translation>
    </message>
    <message>
        <source> день</source>
        <translation> day</translation>
    </message>
    <message>
        <source> дня</source>
        <translation> days</translation>
    </message>
    <message>
        <source> дней</source>
        <translation> days</translation>
    </message>
    <message>
        <source>Путь к базе данных</source>
        <translation>Database directory</translation>
    </message>
    <message>
        <source>Provide the path to the database</source>
        <translation>Provide the path to the database</translation>
    </message>
    <message>
        <source>Получать данные с FTP</source>
        <translation>Upload data from FTP</translation>
    </message>
    <message>
        <source>Проверить соединение</source>
        <translation>Verify connection</translation>
    </message>
    <message>
        <source>Сервер</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Синхронизация</source>
        <translation>Synchronization</translation>
    </message>
    <message>
        <source>Диапазон загрузки&#9;</source>
        <translation>Download range</translation>
    </message>
    <message>
        <source>При запуске программы отображать данные за:</source>
        <translation>When running program display data for:</translation>
    </message>
    <message>
        <source>Вид учета маркетинговых данных</source>
        <translation>Type of marketing data accounting</translation>
    </message>
    <message>
        <source>Ежемесячный</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>Ежедневный</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Отображение блокировок</source>
        <translation>Display blocking</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Проверка обновлений программы</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Автозапуск</source>
        <translation>Autorun</translation>
    </message>
    <message>
        <source>Загружать программу при старте Windows</source>
        <translation>Run at Windows startup</translation>
    </message>
    <message>
        <source>Загружать программу при входе в систему</source>
        <translation>Run at log-on</translation>
    </message>
    <message>
        <source>Цвет фона</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Сервисные уведомления</source>
        <translation>Service messages</translation>
    </message>
    <message>
        <source>Уведомлять о состояниях счетчиков</source>
        <translation>Notify of sensors status</translation>
    </message>
    <message>
        <source>Предупреждать об отсутствии данных за последние </source>
        <translation>Warn of missing data for the last </translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Файл базы данных (*.vsdb)</source>
        <translation>Database file (*.vsdb)</translation>
    </message>
    <message>
        <source>Select a directory</source>
        <translation>Select a directory</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Невозможно сохранить настройки в файл %1.
Изменения действуют, но после перезапуска программы могут быть потеряны.</source>
        <translation>Unable to save the settings to the file %1.
The changes are in force, but may be lost when the program is restarted.</translation>
    </message>
</context>
</TS>
