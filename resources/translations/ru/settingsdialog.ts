<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>CSVManager</name>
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
        <source>Вход</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Среднее</translation>
    </message>
    <message>
        <source>Блокировка</source>
        <translation>Блокировка</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Выкл.</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Невозможно создать каталог </source>
        <translation>Невозможно создать каталог </translation>
    </message>
    <message>
        <source>Невозможно сохранить файл </source>
        <translation>Невозможно сохранить файл </translation>
    </message>
</context>
<context>
    <name>CSVManagerWidget</name>
    <message>
        <source>Активировать автоматическую выгрузку</source>
        <translation>Активировать автоматическую выгрузку</translation>
    </message>
    <message>
        <source>день: 10 минут</source>
        <translation>день: 10 минут</translation>
    </message>
    <message>
        <source>день: час</source>
        <translation>день: час</translation>
    </message>
    <message>
        <source>день</source>
        <translation>день</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>месяц</translation>
    </message>
    <message>
        <source>год</source>
        <translation>год</translation>
    </message>
    <message>
        <source>Provide the path</source>
        <translation>Указать путь</translation>
    </message>
    <message>
        <source>каждые 10 минут</source>
        <translation>каждые 10 минут</translation>
    </message>
    <message>
        <source>каждые 30 минут</source>
        <translation>каждые 30 минут</translation>
    </message>
    <message>
        <source>каждый час</source>
        <translation>каждый час</translation>
    </message>
    <message>
        <source>каждые 3 часа</source>
        <translation>каждые 3 часа</translation>
    </message>
    <message>
        <source>каждые 6 часов</source>
        <translation>каждые 6 часов</translation>
    </message>
    <message>
        <source>каждые 12 часов</source>
        <translation>каждые 12 часов</translation>
    </message>
    <message>
        <source>Выгружать:</source>
        <translation>Выгружать:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>Путь:</source>
        <translation>Путь:</translation>
    </message>
    <message>
        <source>Выгружать данные следующих уровней:</source>
        <translation>Выгружать данные следующих уровней:</translation>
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
        <source>Выгрузка вручную:</source>
        <translation>Выгрузка вручную:</translation>
    </message>
    <message>
        <source>Выгрузить</source>
        <translation>Выгрузить</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>С:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>По:</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Выполнено:</source>
        <translation>Выполнено:</translation>
    </message>
    <message>
        <source>Выбрать каталог</source>
        <translation>Выбрать каталог</translation>
    </message>
    <message>
        <source>Идет выгрузка данных</source>
        <translation>Идет выгрузка данных</translation>
    </message>
    <message>
        <source>Последняя выгрузка была выполнена </source>
        <translation>Последняя выгрузка была выполнена </translation>
    </message>
    <message>
        <source> в </source>
        <translation> в </translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Настройки</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Download videoanalytics</source>
        <translation>Загружать видеоаналитику</translation>
    </message>
    <message>
        <source>Download text log files</source>
        <translation>Загружать текстовые лог файлы</translation>
    </message>
    <message>
        <source>Provide the path to videoanalytics</source>
        <translation>Указать путь к видеоаналитике</translation>
    </message>
    <message>
        <source>Path to videoanalytics</source>
        <translation>Путь к видеоаналитике</translation>
    </message>
    <message>
        <source>База данных</source>
        <translation>База данных</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Сервис</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>3 дня</source>
        <translation>3 дня</translation>
    </message>
    <message>
        <source>1 неделя</source>
        <translation>1 неделя</translation>
    </message>
    <message>
        <source>2 недели</source>
        <translation>2 недели</translation>
    </message>
    <message>
        <source>1 месяц</source>
        <translation>1 месяц</translation>
    </message>
    <message>
        <source>3 месяца</source>
        <translation>3 месяца</translation>
    </message>
    <message>
        <source>6 месяцев</source>
        <translation>6 месяцев</translation>
    </message>
    <message>
        <source>1 год</source>
        <translation>1 год</translation>
    </message>
    <message>
        <source>2 года</source>
        <translation>2 года</translation>
    </message>
    <message>
        <source>3 года</source>
        <translation>3 года</translation>
    </message>
    <message>
        <source>4 года</source>
        <translation>4 года</translation>
    </message>
    <message>
        <source>5 лет</source>
        <translation>5 лет</translation>
    </message>
    <message>
        <source>15 минут</source>
        <translation>15 минут</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 минут</translation>
    </message>
    <message>
        <source>45 минут</source>
        <translation>45 минут</translation>
    </message>
    <message>
        <source>60 минут</source>
        <translation>60 минут</translation>
    </message>
    <message>
        <source>90 минут</source>
        <translation>90 минут</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 часа</translation>
    </message>
    <message>
        <source>3 часа</source>
        <translation>3 часа</translation>
    </message>
    <message>
        <source>4 часа</source>
        <translation>4 часа</translation>
    </message>
    <message>
        <source> день</source>
        <translation> день</translation>
    </message>
    <message>
        <source> дня</source>
        <translation> дня</translation>
    </message>
    <message>
        <source> дней</source>
        <translation> дней</translation>
    </message>
    <message>
        <source>Путь к базе данных</source>
        <translation>Путь к базе данных</translation>
    </message>
    <message>
        <source>Provide the path to the database</source>
        <translation>Указать путь к базе данных</translation>
    </message>
    <message>
        <source>Получать данные с FTP</source>
        <translation>Получать данные с FTP</translation>
    </message>
    <message>
        <source>Проверить соединение</source>
        <translation>Проверить соединение</translation>
    </message>
    <message>
        <source>Сервер</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Синхронизация</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>Диапазон загрузки&#9;</source>
        <translation>Диапазон загрузки </translation>
    </message>
    <message>
        <source>При запуске программы отображать данные за:</source>
        <translation>При запуске программы отображать данные за:</translation>
    </message>
    <message>
        <source>Вид учета маркетинговых данных</source>
        <translation>Вид учета маркетинговых данных</translation>
    </message>
    <message>
        <source>Ежемесячный</source>
        <translation>Ежемесячный</translation>
    </message>
    <message>
        <source>Ежедневный</source>
        <translation>Ежедневный</translation>
    </message>
    <message>
        <source>Отображение блокировок</source>
        <translation>Отображение блокировок</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Проверка обновлений программы</source>
        <translation>Проверка обновлений программы</translation>
    </message>
    <message>
        <source>Автозапуск</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Загружать программу при старте Windows</source>
        <translation>Загружать программу при старте Windows</translation>
    </message>
    <message>
        <source>Загружать программу при входе в систему</source>
        <translation>Загружать программу при входе в систему</translation>
    </message>
    <message>
        <source>Цвет фона</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Сервисные уведомления</source>
        <translation>Сервисные уведомления</translation>
    </message>
    <message>
        <source>Уведомлять о состояниях счетчиков</source>
        <translation>Уведомлять о состояниях счетчиков</translation>
    </message>
    <message>
        <source>Предупреждать об отсутствии данных за последние </source>
        <translation>Предупреждать об отсутствии данных за последние </translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Файл базы данных (*.vsdb)</source>
        <translation>Файл базы данных (*.vsdb)</translation>
    </message>
    <message>
        <source>Select a directory</source>
        <translation>Выберите каталог</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Невозможно сохранить настройки в файл %1.
Изменения действуют, но после перезапуска программы могут быть потеряны.</source>
        <translation>Невозможно сохранить настройки в файл %1.
Изменения действуют, но после перезапуска программы могут быть потеряны.</translation>
    </message>
</context>
</TS>
