<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>OrderTableModel</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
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
        <translation>Avg</translation>
    </message>
    <message>
        <source>Вх. изм.</source>
        <translation>In change</translation>
    </message>
    <message>
        <source>Вых. изм.</source>
        <translation>Out change</translation>
    </message>
    <message>
        <source>Ср. изм.</source>
        <translation>Average change</translation>
    </message>
    <message>
        <source>Выручка, руб.</source>
        <translation>Revenue</translation>
    </message>
    <message>
        <source>Сумма чеков</source>
        <translation>Check sum</translation>
    </message>
    <message>
        <source>Средний чек, руб.</source>
        <translation>Avg check</translation>
    </message>
    <message>
        <source>Покупатели, %</source>
        <translation>Customers, %</translation>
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
        <translation>Marketing costs</translation>
    </message>
    <message>
        <source>М/V</source>
        <translation>М/V</translation>
    </message>
    <message>
        <source>Эффек. Маркетинга</source>
        <translation>Marketing Perfomance</translation>
    </message>
    <message>
        <source>Комментарий за день</source>
        <translation>Comments for day</translation>
    </message>
    <message>
        <source>Комментарий за месяц</source>
        <translation>Comments for month</translation>
    </message>
    <message>
        <source>Комментарий за год</source>
        <translation>Comments for year</translation>
    </message>
    <message>
        <source>Дата отображения данных</source>
        <translation>Display date</translation>
    </message>
    <message>
        <source>Название уровня</source>
        <translation>Level name</translation>
    </message>
    <message>
        <source>Сумма входов за день</source>
        <translation>Day in</translation>
    </message>
    <message>
        <source>Сумма входов за месяц</source>
        <translation>Month In</translation>
    </message>
    <message>
        <source>Сумма входов за год</source>
        <translation>Year in</translation>
    </message>
    <message>
        <source>Сумма выходов за день</source>
        <translation>Day out</translation>
    </message>
    <message>
        <source>Сумма выходов за месяц</source>
        <translation>Month out</translation>
    </message>
    <message>
        <source>Сумма выходов за год</source>
        <translation>Year out</translation>
    </message>
    <message>
        <source>Среднее значение между входом и выходом</source>
        <translation>Avg difference between In and Out</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему дню</source>
        <translation>Dynamic of In comparing to previous day</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему месяцу</source>
        <translation>Dynamic of In comparing to previous month</translation>
    </message>
    <message>
        <source>Динамика изменение входа к предыдущему году</source>
        <translation>Dynamic of In comparing to previous year</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему дню</source>
        <translation>Dynamic of Out comparing to previous day</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему месяцу</source>
        <translation>Dynamic of Out comparing to previous month</translation>
    </message>
    <message>
        <source>Динамика изменение выхода к предыдущему году</source>
        <translation>Dynamic of Out comparing to previous year</translation>
    </message>
    <message>
        <source>Динамика изменения среднего значения</source>
        <translation>Dynamic of the average</translation>
    </message>
    <message>
        <source>Выручка, в рублях за день</source>
        <translation>Daily revenue</translation>
    </message>
    <message>
        <source>Выручка, в рублях за месяц</source>
        <translation>Monthly revenue</translation>
    </message>
    <message>
        <source>Выручка, в рублях за год</source>
        <translation>Yearly revenue</translation>
    </message>
    <message>
        <source>Количество чеков за день</source>
        <translation>Number of checks per day</translation>
    </message>
    <message>
        <source>Количество чеков за месяц</source>
        <translation>Number of checks per month</translation>
    </message>
    <message>
        <source>Количество чеков за год</source>
        <translation>Number of checks per year</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за день, в рублях</source>
        <translation>Avg check per day</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за месяц, в рублях</source>
        <translation>Avg check per month</translation>
    </message>
    <message>
        <source>Средний чек на покупателя за год, в рублях</source>
        <translation>Avg check per year</translation>
    </message>
    <message>
        <source>Количество покупателей относительно посетителей, в процентах</source>
        <translation>Customers to visitors rate</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение дня</source>
        <translation>Daily visitors per square meter</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение месяца</source>
        <translation>Monthly visitors per square meter</translation>
    </message>
    <message>
        <source>Количество посетителей на квадратный метр
площади объекта в течение года</source>
        <translation>Yearly visitors per square meter</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение дня относительно посетителей</source>
        <translation>Visitors/Employees -  shows your staff daily busyness
The less, the more free time your personnel have</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение месяца относительно посетителей</source>
        <translation>Visitors/Employees -  shows your staff monthly busyness
The less, the more free time your personnel have</translation>
    </message>
    <message>
        <source>Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку
на персонал в течение года относительно посетителей</source>
        <translation>Visitors/Employees -  shows your staff yearly busyness
The less, the more free time your personnel have</translation>
    </message>
    <message>
        <source>Bauyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение дня относительно покупателей</source>
        <translation>Buyers/Employees -  daily shows your staff skill
The more, the better your personnel is qualified</translation>
    </message>
    <message>
        <source>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение месяца относительно покупателей</source>
        <translation>Buyers/Employees -  monthly shows your staff skill
The more, the better your personnel is qualified</translation>
    </message>
    <message>
        <source>Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку
на персонал в течение года относительно покупателей</source>
        <translation>Buyers/Employees -  yearly shows your staff skill
The more, the better your personnel is qualified</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение дня</source>
        <translation>Daily marketing costs</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение месяца</source>
        <translation>Monthly marketing costs</translation>
    </message>
    <message>
        <source>Ввод потраченых средств на маркетинг в течение года</source>
        <translation>Yearly marketing costs</translation>
    </message>
    <message>
        <source>Маркетинговые затраты на одного посетителя
Чем меньше, тем выгоднее маркетинговая кампания</source>
        <translation>Marketing costs/Visitor - costs for one visitor
The less, the more profitable your marketing campaign is</translation>
    </message>
    <message>
        <source>Маркетинговые затраты на одного покупателя
Чем меньше, тем выгоднее маркетинговая кампания</source>
        <translation>Marketing costs/Buyer - costs for one buyer
The less, the more profitable your marketing campaign is</translation>
    </message>
    <message>
        <source>Эффективность маркетинга - отношение выручки к маркетинговым затратам.
Чем коэффициент меньше, тем эффективность маркетинговых стратегий лучше.</source>
        <translation>Marketing perfomance - marketing costs to revenue.
High index shows the effective marketing campaign.</translation>
    </message>
    <message>
        <source>Любой коментарий метка, для нахождения факторов влияющий на посещаемость</source>
        <translation>Any tags for customer behavior</translation>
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
        <translation>Settings</translation>
    </message>
    <message>
        <source>Столбцы:</source>
        <translation>Columns:</translation>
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
        <source>Вх. изм.</source>
        <translation>In change</translation>
    </message>
    <message>
        <source>Вых. изм</source>
        <translation>Out change</translation>
    </message>
    <message>
        <source>Ср. изм.</source>
        <translation>Average change</translation>
    </message>
    <message>
        <source>Выручка</source>
        <translation>Revenue</translation>
    </message>
    <message>
        <source>Сумма чеков</source>
        <translation>Check sum</translation>
    </message>
    <message>
        <source>Средний чек</source>
        <translation>Average check</translation>
    </message>
    <message>
        <source>Покупатели</source>
        <translation>Customers</translation>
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
        <translation>Marketing</translation>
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
        <translation>Marketing perfomance</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comments</translation>
    </message>
</context>
<context>
    <name>ReportSaver</name>
    <message>
        <source>Вверх &gt;</source>
        <translation>Up &gt;</translation>
    </message>
    <message>
        <source>Вниз &gt;</source>
        <translation>Down &gt;</translation>
    </message>
    <message>
        <source>Экспортировать в</source>
        <translation>Export to</translation>
    </message>
    <message>
        <source>Excel совместимый</source>
        <translation>Excel capable</translation>
    </message>
    <message>
        <source>Html документ цветной</source>
        <translation>Html colored document</translation>
    </message>
    <message>
        <source>Html документ чёрно-белый</source>
        <translation>Html black&amp;white document</translation>
    </message>
    <message>
        <source>Выбор столбцов</source>
        <translation>Select columns</translation>
    </message>
    <message>
        <source>Веб-страница (*.html)</source>
        <translation>Web page (*.html)</translation>
    </message>
    <message>
        <source>CSV-файл Excel-совместимый  (*.csv)</source>
        <translation>CSV-file Excel-capable  (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить файл</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл</source>
        <translation>Unable to save file</translation>
    </message>
    <message>
        <source>День:10 мин</source>
        <translation>Day:10 minutes</translation>
    </message>
    <message>
        <source>День:час</source>
        <translation>Day:hour</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Месяц</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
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
        <source>Сенсор</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Компания;</source>
        <translation>Company;</translation>
    </message>
    <message>
        <source>Страна;</source>
        <translation>Country;</translation>
    </message>
    <message>
        <source>Регион;</source>
        <translation>Region;</translation>
    </message>
    <message>
        <source>Город;</source>
        <translation>City;</translation>
    </message>
    <message>
        <source>Объект;</source>
        <translation>Object;</translation>
    </message>
    <message>
        <source>Подобъект;</source>
        <translation>Subobject;</translation>
    </message>
    <message>
        <source>Сенсор;</source>
        <translation>Sensor;</translation>
    </message>
    <message>
        <source>Табличный отчет</source>
        <translation>Table report</translation>
    </message>
    <message>
        <source>http://www.vistrella.example/</source>
        <translation>http://www.vistrella.example/en/</translation>
    </message>
    <message>
        <source>Сформировано</source>
        <translation>Generated by</translation>
    </message>
    <message>
        <source> программой VISTRELLA Statistics</source>
        <translation> VISTRELLA Statistics</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>C</source>
        <translation>From</translation>
    </message>
    <message>
        <source>По</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Time span</translation>
    </message>
    <message>
        <source>Диапазон;</source>
        <translation>Range;</translation>
    </message>
    <message>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Интервал;</source>
        <translation>Time span;</translation>
    </message>
</context>
</TS>
