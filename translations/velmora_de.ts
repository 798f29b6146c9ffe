<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>velmora::EditHistory</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
</context>
<context>
    <name>velmora::MemoryGrid</name>
    <message>
        <source>Memory table</source>
        <translation>Speichertabelle</translation>
    </message>
</context>
<context>
    <name>velmora::OneLineValidator</name>
    <message>
        <source>A value is one line: a line break or a tab cannot go into it, so the text was not taken.</source>
        <translation>Ein Wert ist eine Zeile: Ein Zeilenumbruch oder Tabulator kann nicht hinein, daher wurde der Text nicht übernommen.</translation>
    </message>
</context>
<context>
    <name>velmora::StatusLine</name>
    <message>
        <source>Status line</source>
        <translation>Statuszeile</translation>
    </message>
</context>
</TS>
