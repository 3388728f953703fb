<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>OrderTableModel</name>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Название</translation>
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
        <source>Вх. изм.</source>
        <translation>Вх. изм.</translation>
    </message>
    <message>
        <source>Вых. изм.</source>
        <translation>Вых. изм.</translation>
    </message>
    <message>
        <source>Ср. изм.</source>
        <translation>Ср. изм.</translation>
    </message>
    <message>
        <source>Выручка, руб.</source>
        <translation>Выручка, руб.</translation>
    </message>
    <message>
        <source>Сумма чеков</source>
        <translation>Сумма чеков</translation>
    </message>
    <message>
        <source>Средний чек, руб.</source>
        <translation>Средний чек, руб.</translation>
    </message>
    <message>
        <source>Покупатели, %</source>
        <translation>Покупатели, %</translation>
    </message>
    <message>
        <source>SSF</source>
        <translation>SSF</translation>
    </message>
    <message>
        <source>V/E</source>
        <translation>V/E</translation>
    </message>
    <message>
        <source>B/E</source>
        <translation>B/E</translation>
    </message>
    <message>
        <source>Маркетинг, руб.</source>
        <translation>Маркетинг, руб.</translation>
    </message>
    <message>
        <source>М/V</source>
        <translation>М/V</translation>
    </message>
    <message>
        <source>Эффек. Маркетинга</source>
        <translation>Эффек. Маркетинга</translation>
    </message>
    <message>
        <source>Комментарий за день</source>
        <translation>Комментарий за день</translation>
    </message>
    <message>
        <source>Комментарий за месяц</source>
        <translation>Комментарий за месяц</translation>
    </message>
    <message>
        <source>Комментарий за год</source>
        <translation>Комментарий за год</translation>
    </message>
    <message>
        <source>Дата отображения данных</source>
        <translation>Дата отображения данных</translation>
    </message>
    <message>
        <source>Название уровня</source>
        <translation>Название уровня</translation>
    </message>
    <message>
        <source>Сумма входов за день</source>
        <translation>Сумма входов за день</translation>
    </message>
    <message>
        <source>Сумма входов за месяц</source>
        <translation>Сумма входов за месяц</translation>
    </message>
    <message>
        <source>Сумма входов за год</source>
        <translation>Сумма входов за год</translation>
    </message>
    <message>
        <source>Сумма выходов за день</source>
        <translation>Сумма выходов за день</translation>
    </message>
    <message>
        <source>Сумма выходов за месяц</source>
        <translation>Сумма выходов за месяц</translation>
    </message>
    <message>
        <source>Сумма выходов за год</source>
        <translation>Сумма выходов за год</translation>
    </message>
    <message>
        <source>Среднее значение между входом и выходом</source>
        <translation>Среднее значение между входом и выходом</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему дню</source>
        <translation>Динамика изменение входа к предыдущему дню</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему месяцу</source>
        <translation>Динамика изменение входа к предыдущему месяцу</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему году</source>
        <translation>Динамика изменение входа к предыдущему году</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему дню</source>
        <translation>Динамика изменение выхода к предыдущему дню</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему месяцу</source>
        <translation>Динамика изменение выхода к предыдущему месяцу</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему году</source>
        <translation>Динамика изменение выхода к предыдущему году</translation>
    </message>
    <message>
        <source>Динамика изменения среднего значения</source>
        <translation>Динамика изменения среднего значения</translation>
    </message>
    <message>
        <source>Выручка, в рублях за день</source>
        <translation>Выручка, в рублях за день</translation>
    </message>
    <message>
        <source>Выручка, в рублях за месяц</source>
        <translation>Выручка, в рублях за месяц</translation>
    </message>
    <message>
        <source>Выручка, в рублях за год</source>
        <translation>Выручка, в рублях за год</translation>
    </message>
    <message>
        <source>Количество чеков за день</source>
        <translation>Количество чеков за день</translation>
    </message>
    <message>
        <source>Количество чеков за месяц</source>
        <translation>Количество чеков за месяц</translation>
    </message>
    <message>
        <source>Количество чеков за год</source>
        <translation>Количество чеков за год</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за день, в рублях</source>
        <translation>Средний чек на покупателя за день, в рублях</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за месяц, в рублях</source>
        <translation>Средний чек на покупателя за месяц, в рублях</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за год, в рублях</source>
        <translation>Средний чек на покупателя за год, в рублях</translation>
    </message>
    <message>
        <source>Количество покупателей относительно посетителей, в процентах</source>
        <translation>Количество покупателей относительно посетителей, в процентах</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение дня</source>
        <translation>Количество посетителей на квадратный метр
площади объекта в течение дня</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение месяца</source>
        <translation>Количество посетителей на квадратный метр
площади объекта в течение месяца</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение года</source>
        <translation>Количество посетителей на квадратный метр
площади объекта в течение года</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение дня относительно посетителей</source>
        <translation>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение дня относительно посетителей</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение месяца относительно посетителей</source>
        <translation>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение месяца относительно посетителей</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение года относительно посетителей</source>
        <translation>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение года относительно посетителей</translation>
    </message>
    <message>
        <source>Bauyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение дня относительно покупателей</source>
        <translation>Bauyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение дня относительно покупателей</translation>
    </message>
    <message>
        <source>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение месяца относительно покупателей</source>
        <translation>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение месяца относительно покупателей</translation>
    </message>
    <message>
        <source>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение года относительно покупателей</source>
        <translation>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение года относительно покупателей</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение дня</source>
        <translation>Ввод потраченых средств на маркетинг в течение дня</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение месяца</source>
        <translation>Ввод потраченых средств на маркетинг в течение месяца</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение года</source>
        <translation>Ввод потраченых средств на маркетинг в течение года</translation>
    </message>
    <message>
        <source>Маркетинговые затраты на одного посетителя
Чем меньше, тем выгоднее маркетинговая кампания</source>
        <translation>Маркетинговые затраты на одного посетителя
Чем меньше, тем выгоднее маркетинговая кампания</translation>
    </message>
    <message>
        <source>Маркетинговые затраты на одного покупателя
Чем меньше, тем выгоднее маркетинговая кампания</source>
        <translation>Маркетинговые затраты на одного покупателя
Чем меньше, тем выгоднее маркетинговая кампания</translation>
    </message>
    <message>
        <source>Эффективность маркетинга - отношение выручки к маркетинговым затратам.
Чем коэффициент меньше, тем эффективность маркетинговых стратегий лучше.</source>
        <translation>Эффективность маркетинга - отношение выручки к маркетинговым затратам.
Чем коэффициент меньше, тем эффективность маркетинговых стратегий лучше.</translation>
    </message>
    <message>
        <source>Любой коментарий метка, для нахождения факторов влияющий на посещаемость</source>
        <translation>Любой коментарий метка, для нахождения факторов влияющий на посещаемость</translation>
    </message>
</context>
<context>
    <name>DataExtractor</name>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>SelectTableColumnWidget</name>
    <message>
        <source>Параметры</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Столбцы:</source>
        <translation>Столбцы:</translation>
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
        <source>Вх. изм.</source>
        <translation>Вх. изм.</translation>
    </message>
    <message>
        <source>Вых. изм</source>
        <translation>Вых. изм</translation>
    </message>
    <message>
        <source>Ср. изм.</source>
        <translation>Ср. изм.</translation>
    </message>
    <message>
        <source>Выручка</source>
        <translation>Выручка</translation>
    </message>
    <message>
        <source>Сумма чеков</source>
        <translation>Сумма чеков</translation>
    </message>
    <message>
        <source>Средний чек</source>
        <translation>Средний чек</translation>
    </message>
    <message>
        <source>Покупатели</source>
        <translation>Покупатели</translation>
    </message>
    <message>
        <source>SSF</source>
        <translation>SSF</translation>
    </message>
    <message>
        <source>V/E</source>
        <translation>V/E</translation>
    </message>
    <message>
        <source>B/E</source>
        <translation>B/E</translation>
    </message>
    <message>
        <source>Маркетинг</source>
        <translation>Маркетинг</translation>
    </message>
    <message>
        <source>М/V</source>
        <translation>М/V</translation>
    </message>
    <message>
        <source>M/B</source>
        <translation>M/B</translation>
    </message>
    <message>
        <source>Эффек. Маркетинга</source>
        <translation>Эффек. Маркетинга</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Комментарий</translation>
    </message>
</context>
<context>
    <name>ReportSaver</name>
    <message>
        <source>Вверх &gt;</source>
        <translation>Вверх &gt;</translation>
    </message>
    <message>
        <source>Вниз &gt;</source>
        <translation>Вниз &gt;</translation>
    </message>
    <message>
        <source>Экспортировать в</source>
        <translation>Экспортировать в</translation>
    </message>
    <message>
        <source>Excel совместимый</source>
        <translation>Excel совместимый</translation>
    </message>
    <message>
        <source>Html документ цветной</source>
        <translation>Html документ цветной</translation>
    </message>
    <message>
        <source>Html документ чёрно-белый</source>
        <translation>Html документ чёрно-белый</translation>
    </message>
    <message>
        <source>Выбор столбцов</source>
        <translation>Выбор столбцов</translation>
    </message>
    <message>
        <source>Веб-страница (*.html)</source>
        <translation>Веб-страница (*.html)</translation>
    </message>
    <message>
        <source>CSV-файл Excel-совместимый  (*.csv)</source>
        <translation>CSV-файл Excel-совместимый  (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить файл</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл</source>
        <translation>Невозможно сохранить файл</translation>
    </message>
    <message>
        <source>День:10 мин</source>
        <translation>День:10 мин</translation>
    </message>
    <message>
        <source>День:час</source>
        <translation>День:час</translation>
    </message>
    <message>
        <source>День</source>
        <translation>День</translation>
    </message>
    <message>
        <source>Месяц</source>
        <translation>Месяц</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Год</translation>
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
        <source>Сенсор</source>
        <translation>Сенсор</translation>
    </message>
    <message>
        <source>Компания;</source>
        <translation>Компания;</translation>
    </message>
    <message>
        <source>Страна;</source>
        <translation>Страна;</translation>
    </message>
    <message>
        <source>Регион;</source>
        <translation>Регион;</translation>
    </message>
    <message>
        <source>Город;</source>
        <translation>Город;</translation>
    </message>
    <message>
        <source>Объект;</source>
        <translation>Объект;</translation>
    </message>
    <message>
        <source>Подобъект;</source>
        <translation>Подобъект;</translation>
    </message>
    <message>
        <source>Сенсор;</source>
        <translation>Сенсор;</translation>
    </message>
    <message>
        <source>Табличный отчет</source>
        <translation>Табличный отчет</translation>
    </message>
    <message>
        <source>http://www.vistrella.example/</source>
        <translation>http://www.vistrella.example/</translation>
    </message>
    <message>
        <source>Сформировано</source>
        <translation>Сформировано</translation>
    </message>
    <message>
        <source> программой VISTRELLA Statistics</source>
        <translation> программой VISTRELLA Statistics</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>C</source>
        <translation>С</translation>
    </message>
    <message>
        <source>По</source>
        <translation>По</translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>Диапазон;</source>
        <translation>Диапазон;</translation>
    </message>
    <message>
        <source>С</source>
        <translation>С</translation>
    </message>
    <message>
        <source>Интервал;</source>
        <translation>Интервал;</translation>
    </message>
</context>
</TS>
