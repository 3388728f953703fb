<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en_GB">
<context>
    <name>ViewImageControlPanel</name>
    <message>
        <source>Camera:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>Change speed (Ctrl+X)</source>
        <translation>Change speed (Ctrl+X)</translation>
    </message>
    <message>
        <source>Change type: Ctrl+T</source>
        <translation>Change type: Ctrl+T</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Delay: 0,25 sec</source>
        <translation>Delay: 0,25  sec</translation>
    </message>
    <message>
        <source>Delay: 0,5 sec</source>
        <translation>Delay: 0,5  sec</translation>
    </message>
    <message>
        <source>Delay: 1 sec</source>
        <translation>Delay: 1  sec</translation>
    </message>
    <message>
        <source>Delay: 1,5 sec</source>
        <translation>Delay: 1,5  sec</translation>
    </message>
    <message>
        <source>Delay: 2 sec</source>
        <translation>Delay: 2  sec</translation>
    </message>
    <message>
        <source>Delay: 2,5 sec</source>
        <translation>Delay: 2,5  sec</translation>
    </message>
    <message>
        <source>Delay: 3 sec</source>
        <translation>Delay: 3  sec</translation>
    </message>
    <message>
        <source>Delay: 4 sec</source>
        <translation>Delay: 4  sec</translation>
    </message>
    <message>
        <source>Delay: 5 sec</source>
        <translation>Delay: 5  sec</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>Next image (Ctrl+Right)</source>
        <translation>Next Image(Ctrl+Right)</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>No images with preset filters</source>
        <translation>No images with preset filters</translation>
    </message>
    <message>
        <source>Non-repeat (Ctrl+L)</source>
        <translation>Non-repeat (Ctrl+L)</translation>
    </message>
    <message>
        <source>Play (Ctrl+P)</source>
        <translation>Play (Ctrl+P)</translation>
    </message>
    <message>
        <source>Previous camera: Ctrl+Shift+C
Next camera: Ctrl+C</source>
        <translation>Previous camera: Ctrl+Shift+C
Next camera: Ctrl+C</translation>
    </message>
    <message>
        <source>Previous day: Ctrl+Down
Next day:Ctrl+Up</source>
        <translation>Previous day: Ctrl+Down
Next day:Ctrl+Up</translation>
    </message>
    <message>
        <source>Previous day: Ctrl+Shift+Down
Next day:Ctrl+Shift+Up</source>
        <translation>Previous day: Ctrl+Shift+Down
Next day:Ctrl+Shift+Up</translation>
    </message>
    <message>
        <source>Previous hour: Alt+Down
Next hour:Alt+Up</source>
        <translation>Previous hour: Alt+Down
Next hour:Alt+Up</translation>
    </message>
    <message>
        <source>Previous hour: Alt+Shift+Down
Next hour:Alt+Shift+Up</source>
        <translation>Previous hour: Alt+Shift+Down
Next hour:Alt+Shift+Up</translation>
    </message>
    <message>
        <source>Previous image (Ctrl+Left)</source>
        <translation>Previous image (Ctrl+Left)</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Repeat (Ctrl+L)</source>
        <translation>Repeat (Ctrl+L)</translation>
    </message>
    <message>
        <source>Set datetime filters (Ctrl+S)</source>
        <translation>Set datetime filters (Ctrl+S)</translation>
    </message>
    <message>
        <source>Set datetime filters (Ctrl+S)
Default datetime filters (Ctrl+D)
Reset datetime filters (Ctrl+R)</source>
        <translation>Set datetime filters (Ctrl+S)
Default datetime filters (Ctrl+D)
Reset datetime filters (Ctrl+R)</translation>
    </message>
    <message>
        <source>Set datetime filters: Ctrl+S
Set default datetime filters: Ctrl+D
Reset datetime filter: Ctrl+R</source>
        <translation>Set datetime filters: Ctrl+S
Set default datetime filters: Ctrl+D
Reset datetime filter: Ctrl+R</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Stop (Ctrl+P)</source>
        <translation>Stop (Ctrl+P)</translation>
    </message>
    <message>
        <source>This directory does not exist</source>
        <translation>This directory does not exist</translation>
    </message>
    <message>
        <source>Time span:</source>
        <translation>Time Span:</translation>
    </message>
    <message>
        <source>Time: </source>
        <translation>Time: </translation>
    </message>
    <message>
        <source>To:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Trackdensity</source>
        <translation>Trackdensity</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
</context>
<context>
    <name>ViewImageTab</name>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Filter: Ctrl+F</source>
        <translation>Filter: Ctrl+F</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>Are you sure that want to delete this path?</source>
        <translation>Are you sure that want to delete this path?</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels</source>
        <translation>The picture is too large to show: %1 x %2 pixels</translation>
    </message>
</context>
</TS>
