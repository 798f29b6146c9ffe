<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>velmora::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>PIC Velmora controller software</source>
        <translation>PIC-Velmora-Steuerprogramm</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>MIT-Lizenz</translation>
    </message>
    <message>
        <source>Free software, without any warranty.</source>
        <translation>Freie Software, ohne jede Gewährleistung.</translation>
    </message>
    <message>
        <source>Check settings before charging.</source>
        <translation>Vor dem Laden die Einstellungen prüfen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>velmora::BackupStore</name>
    <message>
        <source>No folder for backups is known on this system.</source>
        <translation>Auf diesem System ist kein Ordner für Sicherungen bekannt.</translation>
    </message>
    <message>
        <source>Cannot write a backup: %1</source>
        <translation>Die Sicherung kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Cannot create the backup folder &quot;%1&quot;.</source>
        <translation>Der Sicherungsordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot write a backup in &quot;%1&quot;: %2</source>
        <translation>In „%1“ kann keine Sicherung geschrieben werden: %2</translation>
    </message>
    <message>
        <source>its index cannot be locked (permission denied)</source>
        <translation>die Indexdatei kann nicht gesperrt werden (Zugriff verweigert)</translation>
    </message>
    <message>
        <source>another write holds its index</source>
        <translation>ein anderer Schreibvorgang hält die Indexdatei</translation>
    </message>
    <message>
        <source>too many in one second</source>
        <translation>zu viele in einer Sekunde</translation>
    </message>
    <message>
        <source>the disk is full (no space is left for the lock of its index)</source>
        <translation>die Festplatte ist voll (für die Sperre ihres Verzeichnisses ist kein Platz mehr)</translation>
    </message>
    <message>
        <source>its index cannot be locked (the system gives no reason)</source>
        <translation>ihr Verzeichnis lässt sich nicht sperren (das System nennt keinen Grund)</translation>
    </message>
    <message>
        <source>its index &quot;%1&quot; cannot be used: %2</source>
        <translation>ihr Verzeichnis „%1“ ist nicht verwendbar: %2</translation>
    </message>
    <message>
        <source>the lock of its index &quot;%1&quot; cannot be used: %2</source>
        <translation>die Sperre ihres Verzeichnisses „%1“ ist nicht verwendbar: %2</translation>
    </message>
</context>
<context>
    <name>velmora::BatchMode</name>
    <message>
        <source>Cannot write standard output: %1</source>
        <translation>Auf die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Cannot read standard input: %1</source>
        <translation>Die Standardeingabe kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists; give --force to replace it.</source>
        <translation>„%1“ existiert; geben Sie --force an, um die Datei zu ersetzen.</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>Nothing on the charger would change.</source>
        <translation>Auf dem Ladegerät würde sich nichts ändern.</translation>
    </message>
    <message>
        <source>nothing was written: this was a dry run</source>
        <translation>es wurde nichts geschrieben: Dies war ein Probelauf</translation>
    </message>
    <message>
        <source>the charger&apos;s settings from before the write are kept in %1</source>
        <translation>die Einstellungen des Ladegeräts von vor dem Schreiben liegen in %1</translation>
    </message>
    <message>
        <source>%1 cannot be compared with the charger: it holds what a write would refuse to send.
%2</source>
        <translation>%1 kann nicht mit dem Ladegerät verglichen werden: Die Datei enthält, was ein Schreiben nicht senden würde.
%2</translation>
    </message>
    <message>
        <source>the charger could not be read, so it was not compared with %1</source>
        <translation>das Ladegerät konnte nicht gelesen werden, daher wurde es nicht mit %1 verglichen</translation>
    </message>
    <message>
        <source>the charger holds the settings of %1</source>
        <translation>das Ladegerät hat die Einstellungen von %1</translation>
    </message>
    <message>
        <source>the charger differs from %1 in 1 value</source>
        <translation>das Ladegerät weicht in 1 Wert von %1 ab</translation>
    </message>
    <message numerus="yes">
        <source>the charger differs from %1 in %n values</source>
        <translation>
            <numerusform>das Ladegerät weicht in %n Wert von %1 ab</numerusform>
            <numerusform>das Ladegerät weicht in %n Werten von %1 ab</numerusform>
        </translation>
    </message>
    <message>
        <source>Ctrl+C and kill will end the program at once: %1</source>
        <translation>Strg+C und kill beenden das Programm sofort: %1</translation>
    </message>
    <message>
        <source>%1; give --force to replace it.</source>
        <translation>%1; geben Sie --force an, um die Datei zu ersetzen.</translation>
    </message>
    <message>
        <source>%1: stopping once the command text on its way has gone out (a third time to end at once).</source>
        <translation>%1: Das Programm hält an, sobald der gerade gesendete Befehlstext vollständig hinaus ist (ein drittes Mal beendet sofort).</translation>
    </message>
    <message>
        <source>%1 again: ending once the command text on its way has gone out (a third time to end at once).</source>
        <translation>%1 erneut: Das Programm endet, sobald der gerade gesendete Befehlstext vollständig hinaus ist (ein drittes Mal beendet sofort).</translation>
    </message>
    <message>
        <source>memory %1 (%2 of %3)
</source>
        <translation>Speicher %1 (%2 von %3)
</translation>
    </message>
    <message>
        <source>the charger sent no calibration values, so the backup holds none; the charger&apos;s calibration is left as it is</source>
        <translation>das Ladegerät hat keine Kalibrierwerte gesendet, daher enthält die Sicherung keine; die Kalibrierung des Ladegeräts bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>skipped %1: %2</source>
        <translation>%1 übersprungen: %2</translation>
    </message>
    <message>
        <source>no port could be tried, so the charger was not found</source>
        <translation>keine Schnittstelle ließ sich versuchen, das Ladegerät wurde also nicht gefunden</translation>
    </message>
    <message>
        <source>the charger did not answer on %1</source>
        <translation>das Ladegerät hat an %1 nicht geantwortet</translation>
    </message>
    <message>
        <source>the charger answered on %1 at %2 baud; give it as --port %1 --baud %2</source>
        <translation>das Ladegerät hat an %1 mit %2 Baud geantwortet; anzugeben als --port %1 --baud %2</translation>
    </message>
    <message>
        <source>No serial ports were found.</source>
        <translation>Es wurden keine seriellen Schnittstellen gefunden.</translation>
    </message>
    <message>
        <source>trying %1 at %2 baud</source>
        <translation>versuche %1 mit %2 Baud</translation>
    </message>
    <message>
        <source>--trace names the memory file itself; give the trace a file of its own.</source>
        <translation>--trace nennt die Speicherdatei selbst; geben Sie der Aufzeichnung eine eigene Datei.</translation>
    </message>
    <message>
        <source>Cannot write the trace to &quot;%1&quot;: %2</source>
        <translation>Die Aufzeichnung kann nicht nach „%1“ geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The trace in &quot;%1&quot; is not whole: %2</source>
        <translation>Die Aufzeichnung in „%1“ ist nicht vollständig: %2</translation>
    </message>
</context>
<context>
    <name>velmora::CalibrationAdjustment</name>
    <message>
        <source>Enter %1.</source>
        <translation>Geben Sie %1 ein.</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number: the decimal point is a period.</source>
        <translation>„%2“ für %1 ist keine Zahl: Das Dezimalzeichen ist der Punkt.</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number.</source>
        <translation>„%2“ für %1 ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1 cannot be zero.</source>
        <translation>Null ist nicht möglich für %1.</translation>
    </message>
    <message>
        <source>%1 cannot be negative.</source>
        <translation>Ein negativer Wert ist nicht möglich für %1.</translation>
    </message>
    <message>
        <source>the %1 holds no number to adjust; read the charger first.</source>
        <translation>die %1 enthält keine Zahl, die sich anpassen ließe; lesen Sie zuerst das Ladegerät.</translation>
    </message>
    <message>
        <source>the %1</source>
        <translation>die %1</translation>
    </message>
    <message>
        <source>what the charger was set to or showed</source>
        <translation>den am Ladegerät eingestellten oder angezeigten Wert</translation>
    </message>
    <message>
        <source>what the meter measured</source>
        <translation>den vom Messgerät gemessenen Wert</translation>
    </message>
    <message>
        <source>the readings are too far apart to give a value.</source>
        <translation>die Messwerte liegen zu weit auseinander, um einen Wert zu ergeben.</translation>
    </message>
    <message>
        <source>the new value %1 needs an exponent, which the charger cannot take.</source>
        <translation>der neue Wert %1 bräuchte einen Exponenten, den das Ladegerät nicht annimmt.</translation>
    </message>
</context>
<context>
    <name>velmora::CalibrationDialog</name>
    <message>
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
    <message>
        <source>&amp;Current (mA/AD)</source>
        <translation>&amp;Strom (mA/AD)</translation>
    </message>
    <message>
        <source>&amp;Voltage (mV/AD)</source>
        <translation>Span&amp;nung (mV/AD)</translation>
    </message>
    <message>
        <source>Present value:</source>
        <translation>Jetziger Wert:</translation>
    </message>
    <message>
        <source>Charger &amp;set to or showing:</source>
        <translation>Am &amp;Ladegerät eingestellt oder angezeigt:</translation>
    </message>
    <message>
        <source>&amp;Meter measured:</source>
        <translation>Vom &amp;Messgerät gemessen:</translation>
    </message>
    <message>
        <source>New value:</source>
        <translation>Neuer Wert:</translation>
    </message>
    <message>
        <source>OK puts the new value into the calibration field; Write calibration data sends it to the charger.</source>
        <translation>OK trägt den neuen Wert in das Kalibrierfeld ein; „Kalibrierdaten schreiben“ sendet ihn an das Ladegerät.</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>mV</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>%1 (%2%3 %)</source>
        <translation>%1 (%2%3 %)</translation>
    </message>
    <message>
        <source>The new value %1 changes the %2 by %3 %, more than calibrating usually does. Check the two readings. Use the new value anyway?</source>
        <translation>Der neue Wert %1 ändert die %2 um %3 %, mehr als beim Kalibrieren üblich. Prüfen Sie die beiden Messwerte. Den neuen Wert trotzdem übernehmen?</translation>
    </message>
</context>
<context>
    <name>velmora::CalibrationFields</name>
    <message>
        <source>mA/AD calibration</source>
        <translation>mA/AD-Kalibrierung</translation>
    </message>
    <message>
        <source>mV/AD calibration</source>
        <translation>mV/AD-Kalibrierung</translation>
    </message>
</context>
<context>
    <name>velmora::ChargerCommand</name>
    <message>
        <source>memory %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>memories %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>The serial port is still busy with another command; nothing more was sent. Try again.</source>
        <translation>Die serielle Schnittstelle ist noch mit einem anderen Befehl beschäftigt; es wurde nichts mehr gesendet. Versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>READING...</source>
        <translation>LESE...</translation>
    </message>
    <message>
        <source>NO ANSWER: the charger on %1 did not answer.
Check that the charger is switched on, that the cable is plugged in at both ends and that the speed (%2 baud) is the charger&apos;s.</source>
        <translation>KEINE ANTWORT: Das Ladegerät an %1 hat nicht geantwortet.
Prüfen Sie, ob das Ladegerät eingeschaltet ist, ob das Kabel an beiden Enden steckt und ob die Geschwindigkeit (%2 Baud) die des Ladegeräts ist.</translation>
    </message>
    <message>
        <source> The table, the calibration values and the serial log are as they were.</source>
        <translation> Tabelle, Kalibrierwerte und serielles Protokoll sind unverändert.</translation>
    </message>
    <message>
        <source>memory %1: no reply</source>
        <translation>Speicher %1: keine Antwort</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>memory %1: %2</source>
        <translation>Speicher %1: %2</translation>
    </message>
    <message>
        <source>The table shows what came; those rows are marked. Read again, or check the cable and the speed.</source>
        <translation>Die Tabelle zeigt, was ankam; diese Zeilen sind markiert. Lesen Sie noch einmal, oder prüfen Sie Kabel und Geschwindigkeit.</translation>
    </message>
    <message>
        <source>Read again, or check the cable and the speed.</source>
        <translation>Lesen Sie noch einmal, oder prüfen Sie Kabel und Geschwindigkeit.</translation>
    </message>
    <message>
        <source>The table holds the ten memories; the calibration fields are as they were, so a file saved now does not hold the charger&apos;s calibration.</source>
        <translation>Die Tabelle enthält die zehn Speicher; die Kalibrierfelder sind unverändert, eine jetzt gespeicherte Datei enthält also nicht die Kalibrierung des Ladegeräts.</translation>
    </message>
    <message>
        <source>Nothing was saved; give --no-calibration to save the memories with empty calibration values.</source>
        <translation>Es wurde nichts gespeichert; mit --no-calibration werden die Speicher mit leeren Kalibrierwerten gespeichert.</translation>
    </message>
    <message>
        <source>READ OK.</source>
        <translation>LESEN OK.</translation>
    </message>
    <message>
        <source>READ OK. The charger sent no calibration values.</source>
        <translation>LESEN OK. Das Ladegerät hat keine Kalibrierwerte gesendet.</translation>
    </message>
    <message>
        <source>no place to keep it</source>
        <translation>kein Ort, an dem sie aufbewahrt werden kann</translation>
    </message>
    <message>
        <source>NOTHING WRITTEN: the backup of the charger&apos;s settings could not be kept: %1
Nothing was sent to change them.</source>
        <translation>NICHTS GESCHRIEBEN: Die Sicherung der Einstellungen des Ladegeräts konnte nicht aufbewahrt werden: %1
Es wurde nichts gesendet, das sie ändert.</translation>
    </message>
    <message>
        <source>NOTHING TO WRITE: the charger already holds these settings; nothing was sent.</source>
        <translation>NICHTS ZU SCHREIBEN: Das Ladegerät hat diese Einstellungen bereits; es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>WRITING MEM %1...</source>
        <translation>SCHREIBE SPEICHER %1...</translation>
    </message>
    <message>
        <source>WRITING CALIBRATION DATA...</source>
        <translation>SCHREIBE KALIBRIERDATEN...</translation>
    </message>
    <message>
        <source>WROTE OK.</source>
        <translation>SCHREIBEN OK.</translation>
    </message>
    <message>
        <source> The memories not written were not checked.</source>
        <translation> Die nicht geschriebenen Speicher wurden nicht geprüft.</translation>
    </message>
    <message>
        <source>should be %1, the charger reports %2</source>
        <translation>sollte %1 sein, das Ladegerät meldet %2</translation>
    </message>
    <message>
        <source>The memories not written were not checked: the backup, which reads them, is turned off.</source>
        <translation>Die nicht geschriebenen Speicher wurden nicht geprüft: Die Sicherung, die sie liest, ist abgeschaltet.</translation>
    </message>
    <message>
        <source>WRITE NOT CONFIRMED: the charger does not hold what it should.
%1</source>
        <translation>SCHREIBEN NICHT BESTÄTIGT: Das Ladegerät enthält nicht, was es enthalten sollte.
%1</translation>
    </message>
    <message>
        <source>
The table is unchanged.</source>
        <translation>
Die Tabelle ist unverändert.</translation>
    </message>
    <message>
        <source>The charger&apos;s settings from before the write are kept in %1: Load it, then Write ALL, to put them back.</source>
        <translation>Die Einstellungen des Ladegeräts von vor dem Schreiben liegen in %1: Laden Sie diese Datei und schreiben Sie dann ALLE, um sie zurückzuspielen.</translation>
    </message>
    <message>
        <source>The charger&apos;s settings from before the write are kept in %1: velmora write with that file puts them back.</source>
        <translation>Die Einstellungen des Ladegeräts von vor dem Schreiben liegen in %1: velmora write mit dieser Datei spielt sie zurück.</translation>
    </message>
    <message>
        <source>STOPPED: the read was stopped after %1 of the %2 memories; only select commands were sent, so the charger is unchanged.</source>
        <translation>ANGEHALTEN: Das Lesen wurde nach %1 der %2 Speicher angehalten; es wurden nur Auswahlbefehle gesendet, das Ladegerät ist also unverändert.</translation>
    </message>
    <message>
        <source>STOPPED: nothing was sent to change the charger; its settings are as they were.</source>
        <translation>ANGEHALTEN: Es wurde nichts gesendet, das das Ladegerät ändert; seine Einstellungen sind unverändert.</translation>
    </message>
    <message>
        <source>STOPPED: the write was stopped before the charger was read back, so nothing written is confirmed.</source>
        <translation>ANGEHALTEN: Das Schreiben wurde angehalten, bevor das Ladegerät zurückgelesen wurde; nichts Geschriebenes ist also bestätigt.</translation>
    </message>
    <message>
        <source>the calibration</source>
        <translation>die Kalibrierung</translation>
    </message>
    <message>
        <source>Written but not confirmed: %1.</source>
        <translation>Geschrieben, aber nicht bestätigt: %1.</translation>
    </message>
    <message>
        <source>Partly written: memory %1, which may now hold old and new values mixed.</source>
        <translation>Teilweise geschrieben: Speicher %1, der jetzt alte und neue Werte gemischt enthalten kann.</translation>
    </message>
    <message>
        <source>Partly written: the calibration (mA/AD only).</source>
        <translation>Teilweise geschrieben: die Kalibrierung (nur mA/AD).</translation>
    </message>
    <message>
        <source>Not written: %1.</source>
        <translation>Nicht geschrieben: %1.</translation>
    </message>
    <message>
        <source>No backup was kept of the settings from before the write.</source>
        <translation>Von den Einstellungen vor dem Schreiben wurde keine Sicherung aufbewahrt.</translation>
    </message>
    <message>
        <source>The calibration was left as it is: its fields are empty.</source>
        <translation>Die Kalibrierung blieb unverändert, denn ihre Felder sind leer.</translation>
    </message>
    <message>
        <source>READ INCOMPLETE: %1 of the %2 memories could not be read.
%3</source>
        <translation>UNVOLLSTÄNDIG GELESEN: %1 der %2 Speicher konnten nicht gelesen werden.
%3</translation>
    </message>
    <message>
        <source>NO CALIBRATION: the charger&apos;s replies carry no MA and MV lines.</source>
        <translation>KEINE KALIBRIERUNG: Die Antworten des Ladegeräts enthalten keine MA- und MV-Zeilen.</translation>
    </message>
    <message>
        <source>NOTHING WRITTEN: the charger&apos;s settings could not be read for the backup (memory %1: %2).
Nothing was sent to change them.</source>
        <translation>NICHTS GESCHRIEBEN: Die Einstellungen des Ladegeräts konnten für die Sicherung nicht gelesen werden (Speicher %1: %2).
Es wurde nichts gesendet, das sie ändert.</translation>
    </message>
    <message>
        <source>Check the charger and the cable, or turn the backup off in Settings.</source>
        <translation>Prüfen Sie Ladegerät und Kabel, oder schalten Sie die Sicherung in den Einstellungen ab.</translation>
    </message>
    <message>
        <source>Check the charger and the cable, or give --no-backup.</source>
        <translation>Prüfen Sie Ladegerät und Kabel, oder geben Sie --no-backup an.</translation>
    </message>
    <message>
        <source>NOTHING WRITTEN: the record of this write, which tells the next run if it is cut off, could not be kept: %1
Nothing was sent to change the charger&apos;s settings.</source>
        <translation>NICHTS GESCHRIEBEN: Der Vermerk dieses Schreibvorgangs, der dem nächsten Lauf meldet, wenn er abgebrochen wird, konnte nicht aufbewahrt werden: %1
Es wurde nichts gesendet, das die Einstellungen des Ladegeräts ändert.</translation>
    </message>
    <message>
        <source>NOTHING WRITTEN: the charger&apos;s replies to the backup read carry no MA and MV lines, so its calibration could not be kept.
Nothing was sent to change its settings.</source>
        <translation>NICHTS GESCHRIEBEN: Die Antworten des Ladegeräts auf das Lesen der Sicherung enthalten keine MA- und MV-Zeilen, daher konnte seine Kalibrierung nicht aufbewahrt werden.
Es wurde nichts gesendet, das seine Einstellungen ändert.</translation>
    </message>
    <message>
        <source>The calibration was left as it is: the charger sent none, so the backup holds none.</source>
        <translation>Die Kalibrierung blieb, wie sie war: Das Ladegerät hat keine gesendet, daher enthält die Sicherung keine.</translation>
    </message>
    <message>
        <source>The memories can be written all the same, leaving the charger&apos;s calibration as it is.</source>
        <translation>Die Speicher können trotzdem geschrieben werden; die Kalibrierung des Ladegeräts bleibt dann, wie sie ist.</translation>
    </message>
    <message>
        <source>Give --no-calibration to write the memories all the same and leave the charger&apos;s calibration as it is.</source>
        <translation>Mit --no-calibration werden die Speicher trotzdem geschrieben, und die Kalibrierung des Ladegeräts bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>WRITE STOPPED: the charger stopped answering after memory %1: the select of memory %2 got no reply in its time, so no further memory was sent.</source>
        <translation>SCHREIBEN ABGEBROCHEN: Das Ladegerät hat nach Speicher %1 aufgehört zu antworten: Die Auswahl von Speicher %2 bekam in ihrer Zeit keine Antwort, daher wurde kein weiterer Speicher gesendet.</translation>
    </message>
    <message>
        <source>WRITE STOPPED: the charger did not answer the select of memory %1 in its time, so no further memory was sent.</source>
        <translation>SCHREIBEN ABGEBROCHEN: Das Ladegerät hat die Auswahl von Speicher %1 nicht in ihrer Zeit beantwortet, daher wurde kein weiterer Speicher gesendet.</translation>
    </message>
    <message>
        <source>Nothing was sent to change the charger; its settings are as they were.</source>
        <translation>Es wurde nichts gesendet, das das Ladegerät ändert; seine Einstellungen sind unverändert.</translation>
    </message>
    <message>
        <source>1 value could not be confirmed:</source>
        <translation>1 Wert konnte nicht bestätigt werden:</translation>
    </message>
    <message numerus="yes">
        <source>%n values could not be confirmed:</source>
        <translation>
            <numerusform>%n Wert konnte nicht bestätigt werden:</numerusform>
            <numerusform>%n Werte konnten nicht bestätigt werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>Check that the charger on %1 is switched on, that the cable is plugged in at both ends and that the speed (%2 baud) is the charger&apos;s.</source>
        <translation>Prüfen Sie, ob das Ladegerät an %1 eingeschaltet ist, ob das Kabel an beiden Enden steckt und ob die Geschwindigkeit (%2 Baud) die des Ladegeräts ist.</translation>
    </message>
</context>
<context>
    <name>velmora::ChargerImage</name>
    <message>
        <source>memory %1, %2</source>
        <translation>Speicher %1, %2</translation>
    </message>
    <message>
        <source>%1: should be %2, the charger reports %3</source>
        <translation>%1: sollte %2 sein, das Ladegerät meldet %3</translation>
    </message>
    <message>
        <source>nothing (%1)</source>
        <translation>nichts (%1)</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>kein Wert</translation>
    </message>
</context>
<context>
    <name>velmora::CommandLine</name>
    <message>
        <source>%1 needs a device, e.g. %1 %2</source>
        <translation>%1 braucht ein Gerät, z. B. %1 %2</translation>
    </message>
    <message>
        <source>%1 needs a speed: 19200 or 9600</source>
        <translation>%1 braucht eine Geschwindigkeit: 19200 oder 9600</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>Try &apos;velmora --help&apos; for more information.</source>
        <translation>„velmora --help“ gibt weitere Auskunft.</translation>
    </message>
    <message>
        <source>--baud accepts 19200 or 9600, not &quot;%1&quot;</source>
        <translation>--baud nimmt 19200 oder 9600, nicht „%1“</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>%1 needs exactly one FILE</source>
        <translation>%1 braucht genau eine DATEI</translation>
    </message>
    <message>
        <source>--%1 belongs to %2</source>
        <translation>--%1 gehört zu %2</translation>
    </message>
    <message>
        <source>%1 belongs to the window</source>
        <translation>%1 gehört zum Fenster</translation>
    </message>
    <message>
        <source>--simulate and --port exclude each other</source>
        <translation>--simulate und --port schließen einander aus</translation>
    </message>
    <message>
        <source>DEVICE</source>
        <translation>GERÄT</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>line speed: 19200 (default) or 9600</source>
        <translation>Geschwindigkeit: 19200 (Vorgabe) oder 9600</translation>
    </message>
    <message>
        <source>talk to a built-in charger simulator instead of a charger</source>
        <translation>mit einem eingebauten Simulator statt einem Ladegerät sprechen</translation>
    </message>
    <message>
        <source>let read replace an existing FILE</source>
        <translation>read darf eine vorhandene DATEI ersetzen</translation>
    </message>
    <message>
        <source>no progress lines on standard error</source>
        <translation>keine Fortschrittszeilen auf der Standardfehlerausgabe</translation>
    </message>
    <message>
        <source>write without reading each memory back to confirm it</source>
        <translation>schreiben, ohne jeden Speicher zur Bestätigung zurückzulesen</translation>
    </message>
    <message>
        <source>write without first saving what the charger holds</source>
        <translation>schreiben, ohne zuerst zu sichern, was das Ladegerät enthält</translation>
    </message>
    <message>
        <source>write every memory, also those the charger already holds</source>
        <translation>jeden Speicher schreiben, auch die, die das Ladegerät schon hat</translation>
    </message>
    <message>
        <source>list what write would change on the charger, and send nothing</source>
        <translation>auflisten, was write am Ladegerät ändern würde; nichts senden</translation>
    </message>
    <message>
        <source>show this text</source>
        <translation>diesen Text zeigen</translation>
    </message>
    <message>
        <source>Read all ten memories and the calibration values from the charger and save
them as the memory file FILE (an existing FILE only with --force).</source>
        <translation>Liest alle zehn Speicher und die Kalibrierwerte vom Ladegerät und
speichert sie als Speicherdatei DATEI (eine vorhandene DATEI nur mit
--force).</translation>
    </message>
    <message>
        <source>Read the charger and list where it differs from the memory file FILE.</source>
        <translation>Liest das Ladegerät und listet, worin es von der Speicherdatei DATEI
abweicht.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Qt options</source>
        <translation>Qt-Optionen</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>FILE &quot;-&quot; is standard output for read and standard input for write and diff.
Options take their value as --port DEVICE or --port=DEVICE; &quot;--&quot; ends them.
</source>
        <translation>DATEI &quot;-&quot; ist die Standardausgabe für read und die Standardeingabe für write
und diff. Optionen nehmen ihren Wert als --port GERÄT oder --port=GERÄT;
&quot;--&quot; beendet sie.
</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>The window also takes Qt&apos;s own options, such as -style NAME and -reverse.
</source>
        <translation>Das Fenster nimmt auch Qts eigene Optionen, etwa -style NAME und -reverse.
</translation>
    </message>
    <message>
        <source>the charger&apos;s serial port, e.g. %1
(default: the one chosen in the window&apos;s Settings, else
the first USB serial port)</source>
        <translation>die serielle Schnittstelle des Ladegeräts, z. B. %1
(Vorgabe: die in den Einstellungen des Fensters gewählte,
sonst die erste serielle USB-Schnittstelle)</translation>
    </message>
    <message>
        <source>show the version, the copyright and the licence</source>
        <translation>die Version, das Copyright und die Lizenz zeigen</translation>
    </message>
    <message>
        <source>Licence: %1. Free software, without any warranty.</source>
        <translation>Lizenz: %1. Freie Software, ohne jede Gewährleistung.</translation>
    </message>
    <message>
        <source>read and write</source>
        <translation>read und write</translation>
    </message>
    <message>
        <source>when the charger sends no calibration values, let read save
a file without them, and write go on without backing them up
and leave the charger&apos;s calibration as it is</source>
        <translation>sendet das Ladegerät keine Kalibrierwerte, darf read
eine Datei ohne sie speichern, und write schreibt ohne ihre
Sicherung weiter und lässt die Kalibrierung, wie sie ist</translation>
    </message>
    <message>
        <source>Start the window; with FILE, load that memory file into it
(a FILE named like a command is given as ./read).</source>
        <translation>Öffnet das Fenster; mit DATEI wird diese Speicherdatei hineingeladen
(eine DATEI, die wie ein Befehl heißt, wird als ./read angegeben).</translation>
    </message>
    <message>
        <source>read, write, diff and find</source>
        <translation>read, write, diff und find</translation>
    </message>
    <message>
        <source>the window, read, write and diff</source>
        <translation>das Fenster, read, write und diff</translation>
    </message>
    <message>
        <source>diff and ports</source>
        <translation>diff und ports</translation>
    </message>
    <message>
        <source>%1 takes no FILE</source>
        <translation>%1 nimmt keine DATEI</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LISTE</translation>
    </message>
    <message>
        <source>the ports find tries, comma-separated, in this
order (default: every serial port detected)</source>
        <translation>die Schnittstellen, die find versucht, durch
Kommas getrennt, in dieser Reihenfolge (Vorgabe: jede erkannte
serielle Schnittstelle)</translation>
    </message>
    <message>
        <source>print the result of diff or ports as one JSON document</source>
        <translation>das Ergebnis von diff oder ports als ein JSON-Dokument ausgeben</translation>
    </message>
    <message>
        <source>List the serial ports with their description, maker, serial number
and stable name, one a line; nothing is sent.</source>
        <translation>Die seriellen Schnittstellen mit Beschreibung, Hersteller, Seriennummer
und festem Namen auflisten, eine je Zeile; es wird nichts gesendet.</translation>
    </message>
    <message>
        <source>Look for the charger: try each port at each speed with one select of
memory 0 and print the port and speed that answered.</source>
        <translation>Das Ladegerät suchen: jede Schnittstelle mit jeder Geschwindigkeit mit
einem Auswahlbefehl für Speicher 0 versuchen und Schnittstelle und
Geschwindigkeit ausgeben, die antworteten.</translation>
    </message>
    <message>
        <source>Exit status of read, write, diff and find: 0 done (diff: the charger holds
the file&apos;s settings; find: the charger answered), 1 the port or the charger
failed (diff: or the charger differs; find: no port answered), 2 wrong usage
(also: no --port and no remembered port), 3 the file could not be read,
written or parsed. Ctrl+C, kill or a closed terminal let the command text on
its way finish, then the program ends by that signal (the shell reports
128 + N, e.g. 130 for Ctrl+C); a third ends it at once.
</source>
        <translation>Rückgabewert von read, write, diff und find: 0 fertig (diff: das Ladegerät hat
die Einstellungen der Datei; find: das Ladegerät hat geantwortet),
1 Schnittstelle oder Ladegerät versagten (diff: oder das Ladegerät weicht ab;
find: keine Schnittstelle antwortete), 2 falscher Aufruf (auch: kein --port
und keine gespeicherte Schnittstelle), 3 die Datei konnte nicht gelesen,
geschrieben oder verstanden werden. Strg+C, kill oder ein geschlossenes Terminal
lassen den laufenden Befehlstext zu Ende gehen, dann endet das Programm durch
dieses Signal (die Shell meldet 128 + N, z. B. 130 für Strg+C); ein drittes
beendet sofort.
</translation>
    </message>
    <message>
        <source>write every byte sent and received, with times in ms, to FILE
(&quot;-&quot;: standard error), for a bug report</source>
        <translation>jedes gesendete und empfangene Byte mit Zeiten in ms in FILE
schreiben („-“: Standardfehlerausgabe), für eine Fehlermeldung</translation>
    </message>
    <message>
        <source>%1 needs a file, e.g. %1 trace.txt, or - for standard error</source>
        <translation>%1 braucht eine Datei, z. B. %1 trace.txt, oder - für die Standardfehlerausgabe</translation>
    </message>
    <message>
        <source>read, write and diff</source>
        <translation>read, write und diff</translation>
    </message>
    <message>
        <source>save as CSV for a spreadsheet (as a FILE named *.csv is anyway)</source>
        <translation>als CSV für eine Tabellenkalkulation speichern (eine DATEI
namens *.csv ohnehin)</translation>
    </message>
    <message>
        <source>Load the memory file FILE and write all of it to the charger.
A FILE named *.csv, or CSV on standard input, is read as CSV.</source>
        <translation>Lädt die Speicherdatei DATEI und schreibt sie ganz zum Ladegerät.
Eine DATEI *.csv oder CSV auf der Standardeingabe wird als CSV gelesen.</translation>
    </message>
</context>
<context>
    <name>velmora::CsvFormat</name>
    <message>
        <source>field %1 on line %2 holds a double quote without being quoted itself</source>
        <translation>Feld %1 in Zeile %2 enthält ein Anführungszeichen, steht aber selbst nicht in Anführungszeichen</translation>
    </message>
    <message>
        <source>the file is cut short: the quoted field %1 on line %2 never closes</source>
        <translation>die Datei ist abgeschnitten: Das Feld %1 in Zeile %2 hat kein schließendes Anführungszeichen</translation>
    </message>
    <message>
        <source>the quoted field %1 on line %2 is followed by &quot;%3&quot;, where a comma or the line&apos;s end belongs</source>
        <translation>auf das Feld %1 in Anführungszeichen in Zeile %2 folgt „%3“, wo ein Komma oder das Zeilenende stehen muss</translation>
    </message>
    <message>
        <source>line %1 should not be there: the file ends with the row &quot;%2&quot;</source>
        <translation>Zeile %1 dürfte nicht da sein: Die Datei endet mit der Zeile „%2“</translation>
    </message>
    <message>
        <source>the file is empty, where a header row belongs</source>
        <translation>die Datei ist leer, wo eine Kopfzeile stehen muss</translation>
    </message>
    <message>
        <source>the file is cut short: it ends after line %1, where %2 belongs</source>
        <translation>die Datei ist abgeschnitten: Sie endet nach Zeile %1, wo %2 stehen muss</translation>
    </message>
    <message>
        <source>line %1 should be the header &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Zeile %1 sollte die Kopfzeile „%2“ sein, nicht „%3“</translation>
    </message>
    <message>
        <source>the row of memory %1</source>
        <translation>die Zeile von Speicher %1</translation>
    </message>
    <message>
        <source>line %1 should begin with the memory number %2, not &quot;%3&quot;</source>
        <translation>Zeile %1 sollte mit der Speichernummer %2 beginnen, nicht mit „%3“</translation>
    </message>
    <message>
        <source>line %1 holds %2 fields, where a memory row has %3</source>
        <translation>Zeile %1 enthält %2 Felder, eine Speicherzeile hat aber %3</translation>
    </message>
    <message>
        <source>the row &quot;%1&quot;</source>
        <translation>die Zeile „%1“</translation>
    </message>
    <message>
        <source>line %1 should begin with &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Zeile %1 sollte mit „%2“ beginnen, nicht mit „%3“</translation>
    </message>
    <message>
        <source>line %1 should hold &quot;%2&quot; and the value, and nothing after them</source>
        <translation>Zeile %1 sollte „%2“ und den Wert enthalten und nichts danach</translation>
    </message>
    <message>
        <source>line %1 holds a NUL character, which a CSV file of the table never holds</source>
        <translation>Zeile %1 enthält ein NUL-Zeichen, das eine CSV-Datei der Tabelle nie enthält</translation>
    </message>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>die Datei ist kein UTF-8-Text</translation>
    </message>
</context>
<context>
    <name>velmora::DisplayCheck</name>
    <message>
        <source>velmora: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the window cannot open; the commands read, write and diff work without one (velmora --help)
</source>
        <translation>velmora: kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt), daher lässt sich das Fenster nicht öffnen; die Befehle read, write und diff laufen auch ohne (velmora --help)
</translation>
    </message>
</context>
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
    <message>
        <source>edit of memory %1, %2</source>
        <translation>Änderung an Speicher %1, %2</translation>
    </message>
    <message>
        <source>edit of %1</source>
        <translation>Änderung an %1</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>%1 &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>%1 &amp;wiederholen</translation>
    </message>
</context>
<context>
    <name>velmora::EditMarks</name>
    <message>
        <source>Was empty</source>
        <translation>War leer</translation>
    </message>
    <message>
        <source>Was: %1</source>
        <translation>War: %1</translation>
    </message>
</context>
<context>
    <name>velmora::FileAccess</name>
    <message>
        <source>it holds %1 bytes, more than a memory file can (at most %2)</source>
        <translation>sie enthält %1 Bytes, mehr als eine Speicherdatei fassen kann (höchstens %2)</translation>
    </message>
    <message>
        <source>over %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>der Ordner „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be reached (it is not a folder)</source>
        <translation>der Ordner „%1“ ist nicht erreichbar (er ist kein Ordner)</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be written to (it is read-only)</source>
        <translation>in den Ordner „%1“ kann nicht geschrieben werden (er ist schreibgeschützt)</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>it is a FIFO (named pipe), not a regular file</source>
        <translation>es ist ein FIFO (benannte Pipe), keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be reached (%2)</source>
        <translation>der Ordner „%1“ ist nicht erreichbar (%2)</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be written to (%2)</source>
        <translation>in den Ordner „%1“ kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>the data could not be written</source>
        <translation>die Daten konnten nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>velmora::FileDrop</name>
    <message numerus="yes">
        <source>%n files were dropped; drop one memory file at a time.</source>
        <translation>
            <numerusform>%n Datei wurde abgelegt; bitte nur eine Speicherdatei auf einmal ablegen.</numerusform>
            <numerusform>%n Dateien wurden abgelegt; bitte nur eine Speicherdatei auf einmal ablegen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Only a memory file on this computer can be loaded, not &quot;%1&quot;.</source>
        <translation>Nur eine Speicherdatei auf diesem Computer kann geladen werden, nicht „%1“.</translation>
    </message>
</context>
<context>
    <name>velmora::LineTrace</name>
    <message>
        <source>--- %1 on %2 at %3 baud, %4 ---</source>
        <translation>--- %1 an %2 mit %3 Baud, %4 ---</translation>
    </message>
</context>
<context>
    <name>velmora::MainWindow</name>
    <message>
        <source>PIC Velmora v.%1.%2.%3</source>
        <translation>PIC Velmora v.%1.%2.%3</translation>
    </message>
    <message>
        <source>[*]PIC Velmora Controller - %1 at %2 baud</source>
        <translation>[*]PIC Velmora Controller - %1 mit %2 Baud</translation>
    </message>
    <message>
        <source>simulator</source>
        <translation>Simulator</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>mA/AD calibration</source>
        <translation>mA/AD-Kalibrierung</translation>
    </message>
    <message>
        <source>mV/AD calibration</source>
        <translation>mV/AD-Kalibrierung</translation>
    </message>
    <message>
        <source>Memories</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Serial log</source>
        <translation>Serielles Protokoll</translation>
    </message>
    <message>
        <source>Cell editor</source>
        <translation>Zelleneditor</translation>
    </message>
    <message>
        <source>&amp;Operations</source>
        <translation>&amp;Funktionen</translation>
    </message>
    <message>
        <source>&amp;Load from file ...</source>
        <translation>Aus &amp;Datei laden ...</translation>
    </message>
    <message>
        <source>&amp;Save to file ...</source>
        <translation>In Datei &amp;speichern ...</translation>
    </message>
    <message>
        <source>&amp;Read ALL data from charger</source>
        <translation>ALLE Daten vom Ladegerät &amp;lesen</translation>
    </message>
    <message>
        <source>Write selected mem to charger</source>
        <translation>Gewählten Speicher zum Ladegerät schreiben</translation>
    </message>
    <message>
        <source>Write &amp;calibration data</source>
        <translation>&amp;Kalibrierdaten schreiben</translation>
    </message>
    <message>
        <source>Write &amp;ALL to charger</source>
        <translation>&amp;ALLE zum Ladegerät schreiben</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Put back the old value</source>
        <translation>&amp;Alten Wert zurückholen</translation>
    </message>
    <message>
        <source>Restore a &amp;backup ...</source>
        <translation>&amp;Sicherung wiederherstellen ...</translation>
    </message>
    <message>
        <source>PIC Velmora Controller</source>
        <translation>PIC Velmora Controller</translation>
    </message>
    <message>
        <source>A write to the charger is running.</source>
        <translation>Ein Schreibvorgang zum Ladegerät läuft.</translation>
    </message>
    <message>
        <source>Closing now would leave the charger half-written. Let the write finish and the window closes when it is done; stopping it ends the write after the value on its way and says what the charger then holds.</source>
        <translation>Jetzt zu schließen ließe das Ladegerät halb beschrieben zurück. Lassen Sie das Schreiben zu Ende laufen, dann schließt das Fenster danach; ein Abbruch beendet das Schreiben nach dem gerade gesendeten Wert und sagt, was das Ladegerät dann enthält.</translation>
    </message>
    <message>
        <source>&amp;Close when it is done</source>
        <translation>Nach dem Schreiben &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Stop the write and close</source>
        <translation>Schreiben &amp;abbrechen und schließen</translation>
    </message>
    <message>
        <source>&amp;Keep working</source>
        <translation>&amp;Weiterarbeiten</translation>
    </message>
    <message>
        <source>The window closes when the write to the charger is done.</source>
        <translation>Das Fenster schließt, sobald das Schreiben zum Ladegerät fertig ist.</translation>
    </message>
    <message>
        <source>BUSY: wait until the charger command has finished.</source>
        <translation>BESCHÄFTIGT: Warten Sie, bis der Befehl an das Ladegerät fertig ist.</translation>
    </message>
    <message>
        <source>Reading from the charger replaces them.</source>
        <translation>Das Lesen vom Ladegerät ersetzt sie.</translation>
    </message>
    <message>
        <source>&amp;Discard and read</source>
        <translation>&amp;Verwerfen und lesen</translation>
    </message>
    <message>
        <source>Loading a file replaces them.</source>
        <translation>Das Laden einer Datei ersetzt sie.</translation>
    </message>
    <message>
        <source>&amp;Discard and load</source>
        <translation>&amp;Verwerfen und laden</translation>
    </message>
    <message>
        <source>Restoring a backup replaces them.</source>
        <translation>Das Wiederherstellen einer Sicherung ersetzt sie.</translation>
    </message>
    <message>
        <source>&amp;Discard and restore</source>
        <translation>&amp;Verwerfen und wiederherstellen</translation>
    </message>
    <message>
        <source>Exiting loses them.</source>
        <translation>Beim Beenden gehen sie verloren.</translation>
    </message>
    <message>
        <source>&amp;Discard and exit</source>
        <translation>&amp;Verwerfen und beenden</translation>
    </message>
    <message>
        <source>The table or the calibration fields hold changes that were neither written to the charger nor saved to a file.</source>
        <translation>Die Tabelle oder die Kalibrierfelder enthalten Änderungen, die weder zum Ladegerät geschrieben noch in einer Datei gespeichert wurden.</translation>
    </message>
    <message>
        <source>&amp;Keep changes</source>
        <translation>Änderungen &amp;behalten</translation>
    </message>
    <message>
        <source>The charger&apos;s settings from before the last write are kept in %1</source>
        <translation>Die Einstellungen des Ladegeräts von vor dem letzten Schreiben liegen in %1</translation>
    </message>
    <message>
        <source>Nothing was written: the write was cancelled.</source>
        <translation>Es wurde nichts geschrieben: Das Schreiben wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The table is empty, so there is no memory to write. Read the charger or load a file first.</source>
        <translation>Die Tabelle ist leer, es gibt also keinen Speicher zu schreiben. Lesen Sie zuerst das Ladegerät, oder laden Sie eine Datei.</translation>
    </message>
    <message>
        <source>Loaded %1.</source>
        <translation>%1 geladen.</translation>
    </message>
    <message>
        <source>Saved to %1.</source>
        <translation>In %1 gespeichert.</translation>
    </message>
    <message>
        <source>The table is empty, so there is nothing to save. Read the charger or load a file first.</source>
        <translation>Die Tabelle ist leer, es gibt also nichts zu speichern. Lesen Sie zuerst das Ladegerät, oder laden Sie eine Datei.</translation>
    </message>
    <message>
        <source>No backup is kept yet. Each write keeps one in %1 before it sends anything.</source>
        <translation>Es ist noch keine Sicherung vorhanden. Jedes Schreiben legt eine in %1 ab, bevor es etwas sendet.</translation>
    </message>
    <message>
        <source>Backup of %1 restored; marked values differ from the charger.</source>
        <translation>Sicherung vom %1 wiederhergestellt; markierte Werte weichen vom Ladegerät ab.</translation>
    </message>
    <message>
        <source>&amp;Restore this backup...</source>
        <translation>Diese Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Write the memories and leave the calibration as it is? The backup then holds no calibration values.</source>
        <translation>Die Speicher schreiben und die Kalibrierung lassen, wie sie ist? Die Sicherung enthält dann keine Kalibrierwerte.</translation>
    </message>
    <message>
        <source>&amp;Write without calibration</source>
        <translation>Ohne Kalibrierung &amp;schreiben</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>WAITING FOR YOUR ANSWER: write the changes shown, or cancel.</source>
        <translation>WARTET AUF IHRE ANTWORT: Schreiben Sie die gezeigten Änderungen oder brechen Sie ab.</translation>
    </message>
    <message>
        <source>&amp;Print ...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>Export as P&amp;DF ...</source>
        <translation>Als &amp;PDF exportieren ...</translation>
    </message>
    <message>
        <source>The table is empty, so there is nothing to print. Read the charger or load a file first.</source>
        <translation>Die Tabelle ist leer, es gibt also nichts zu drucken. Lesen Sie zuerst das Ladegerät aus oder laden Sie eine Datei.</translation>
    </message>
    <message>
        <source>Charger settings</source>
        <translation>Ladegerät-Einstellungen</translation>
    </message>
    <message>
        <source>The printer did not take the sheet, so nothing was printed. Check the printer and try again.</source>
        <translation>Der Drucker hat das Blatt nicht angenommen, es wurde also nichts gedruckt. Prüfen Sie den Drucker und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Printed the settings sheet.</source>
        <translation>Einstellungsblatt gedruckt.</translation>
    </message>
    <message>
        <source>The table is empty, so there is nothing to export. Read the charger or load a file first.</source>
        <translation>Die Tabelle ist leer, es gibt also nichts zu exportieren. Lesen Sie zuerst das Ladegerät aus oder laden Sie eine Datei.</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the page could not be made</source>
        <translation>die Seite konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Exported the settings sheet to %1.</source>
        <translation>Einstellungsblatt nach %1 exportiert.</translation>
    </message>
    <message>
        <source>Exiting loses it.</source>
        <translation>Beim Beenden geht dieser Wert verloren.</translation>
    </message>
    <message>
        <source>The cell editor holds &quot;%1&quot;, which was not entered into the table.</source>
        <translation>Im Zelleneditor steht „%1“, das noch nicht in die Tabelle übernommen wurde.</translation>
    </message>
    <message>
        <source>Export as C&amp;SV ...</source>
        <translation>Als C&amp;SV exportieren ...</translation>
    </message>
    <message>
        <source>&amp;Import CSV ...</source>
        <translation>CSV &amp;importieren ...</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>Nach %1 exportiert.</translation>
    </message>
    <message>
        <source>Imported %1.</source>
        <translation>%1 importiert.</translation>
    </message>
    <message>
        <source>&amp;Calibrate ...</source>
        <translation>&amp;Kalibrieren ...</translation>
    </message>
    <message>
        <source>The %1 is now %2; Write calibration data sends it to the charger.</source>
        <translation>Die %1 ist jetzt %2; „Kalibrierdaten schreiben“ sendet sie an das Ladegerät.</translation>
    </message>
</context>
<context>
    <name>velmora::MemoryFile</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the texts make a file of %1 bytes, more than a memory file can hold (at most %2)</source>
        <translation>die Texte ergeben eine Datei von %1 Bytes, mehr als eine Speicherdatei fassen kann (höchstens %2)</translation>
    </message>
    <message>
        <source>a file of that name exists, so it was left as it is and nothing was saved</source>
        <translation>eine Datei dieses Namens existiert; sie blieb, wie sie ist, und es wurde nichts gespeichert</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it holds more than a memory file can (at most %1 bytes)</source>
        <translation>sie enthält mehr, als eine Speicherdatei fassen kann (höchstens %1 Bytes)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>velmora::MemoryFileCommands</name>
    <message>
        <source>%1; nothing was saved.</source>
        <translation>%1; es wurde nichts gespeichert.</translation>
    </message>
</context>
<context>
    <name>velmora::MemoryFileFormat</name>
    <message>
        <source>the text of memory %1 in column &quot;%2&quot; holds %3, which a Latin-1 file cannot store</source>
        <translation>der Text von Speicher %1 in der Spalte „%2“ enthält %3, das eine Latin-1-Datei nicht speichern kann</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; holds %2, which a Latin-1 file cannot store</source>
        <translation>das Feld „%1“ enthält %2, das eine Latin-1-Datei nicht speichern kann</translation>
    </message>
    <message>
        <source>the file is cut short: the quoted field %1 of the %2 on line %3 never closes</source>
        <translation>die Datei ist abgeschnitten: Das Feld %1 der %2 in Zeile %3 hat kein schließendes Anführungszeichen</translation>
    </message>
    <message>
        <source>the file is cut short: it holds only %1 of the %2 fields and ends on line %3</source>
        <translation>die Datei ist abgeschnitten: Sie enthält nur %1 der %2 Felder und endet in Zeile %3</translation>
    </message>
    <message>
        <source>the file is cut short: line %1, which holds the last field, does not end with a line break</source>
        <translation>die Datei ist abgeschnitten: Zeile %1, die das letzte Feld enthält, endet nicht mit einem Zeilenumbruch</translation>
    </message>
    <message>
        <source>line %1 should not be there: a memory file ends with the line break of line %2</source>
        <translation>Zeile %1 dürfte nicht da sein: Eine Speicherdatei endet mit dem Zeilenumbruch von Zeile %2</translation>
    </message>
    <message>
        <source>line 1 starts with a %1 byte-order mark, which a memory file never holds</source>
        <translation>Zeile 1 beginnt mit einer %1-Bytereihenfolge-Markierung, die eine Speicherdatei nie enthält</translation>
    </message>
    <message>
        <source>line %1 holds a NUL character, which a memory file never holds</source>
        <translation>Zeile %1 enthält ein NUL-Zeichen, das eine Speicherdatei nie enthält</translation>
    </message>
    <message>
        <source>field %1 on line %2 is not a text in double quotes, but &quot;%3&quot;</source>
        <translation>Feld %1 in Zeile %2 ist kein Text in doppelten Anführungszeichen, sondern „%3“</translation>
    </message>
    <message>
        <source>the quoted field %1 on line %2 does not close before the line ends</source>
        <translation>das Feld %1 in Zeile %2 hat vor dem Zeilenende kein schließendes Anführungszeichen</translation>
    </message>
    <message>
        <source>line %1 ends after field %2, where a memory record has six fields</source>
        <translation>Zeile %1 endet nach Feld %2, ein Speichereintrag hat aber sechs Felder</translation>
    </message>
    <message>
        <source>line %1 holds &quot;%2&quot; after field %3, where a comma belongs</source>
        <translation>Zeile %1 enthält nach Feld %3 „%2“, wo ein Komma stehen muss</translation>
    </message>
    <message>
        <source>line %1 does not end with carriage return and line feed, as every line of a memory file does</source>
        <translation>Zeile %1 endet nicht mit Wagenrücklauf und Zeilenvorschub, wie jede Zeile einer Speicherdatei</translation>
    </message>
    <message>
        <source>line %1 holds more than one field</source>
        <translation>Zeile %1 enthält mehr als ein Feld</translation>
    </message>
    <message>
        <source>line %1 holds more than six fields</source>
        <translation>Zeile %1 enthält mehr als sechs Felder</translation>
    </message>
    <message>
        <source>line %1 holds &quot;%2&quot; after its last field</source>
        <translation>Zeile %1 enthält nach ihrem letzten Feld „%2“</translation>
    </message>
    <message>
        <source>line %1 is empty, where the record of memory %2 belongs</source>
        <translation>Zeile %1 ist leer, wo der Eintrag von Speicher %2 stehen muss</translation>
    </message>
    <message>
        <source>line %1 should begin with the record number %2, not &quot;%3&quot;</source>
        <translation>Zeile %1 müsste mit der Eintragsnummer %2 beginnen, nicht mit „%3“</translation>
    </message>
    <message>
        <source>line %1 should hold the %2 as one text in double quotes, but begins &quot;%3&quot;</source>
        <translation>Zeile %1 müsste „%2“ als einen Text in doppelten Anführungszeichen enthalten, beginnt aber mit „%3“</translation>
    </message>
    <message>
        <source>a double quote</source>
        <translation>ein doppeltes Anführungszeichen</translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>a NUL character</source>
        <translation>ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the text of memory %1 in column &quot;%2&quot; holds %3, which a memory file cannot store</source>
        <translation>der Text von Speicher %1 in der Spalte „%2“ enthält %3; das kann eine Speicherdatei nicht speichern</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; holds %2, which a memory file cannot store</source>
        <translation>das Feld „%1“ enthält %2; das kann eine Speicherdatei nicht speichern</translation>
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
    <name>velmora::MemoryTable</name>
    <message>
        <source>#|Type   |Current (mA)|Temp (C)|Drop (mV)|Time (s)|LiIon</source>
        <translation>#|Typ    |Strom (mA)|Temp. (°C)|Abfall (mV)|Zeit (s)|LiIon</translation>
    </message>
    <message>
        <source>the table holds only %1 of the %2 memory rows</source>
        <translation>die Tabelle enthält nur %1 der %2 Speicherzeilen</translation>
    </message>
</context>
<context>
    <name>velmora::MessageFold</name>
    <message numerus="yes">
        <source>The whole list, %n lines, is under &quot;Show Details...&quot;.</source>
        <translation>
            <numerusform>Die ganze Liste, %n Zeile, steht unter „Details einblenden...“.</numerusform>
            <numerusform>Die ganze Liste, %n Zeilen, steht unter „Details einblenden...“.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>velmora::NewFile</name>
    <message>
        <source>no temporary name was free</source>
        <translation>kein temporärer Name war frei</translation>
    </message>
    <message>
        <source>the file was placed already</source>
        <translation>die Datei wurde bereits abgelegt</translation>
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
    <name>velmora::Place</name>
    <message>
        <source>memory %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>memory %1, %2</source>
        <translation>Speicher %1, %2</translation>
    </message>
</context>
<context>
    <name>velmora::PlannedChangeText</name>
    <message>
        <source>(nothing)</source>
        <translation>(nichts)</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1: %2 becomes %3</source>
        <translation>%1: %2 wird %3</translation>
    </message>
    <message>
        <source>Nothing changes.</source>
        <translation>Nichts ändert sich.</translation>
    </message>
    <message>
        <source>memory %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>memories %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>the calibration</source>
        <translation>die Kalibrierung</translation>
    </message>
    <message>
        <source>1 value changes</source>
        <translation>1 Wert ändert sich</translation>
    </message>
    <message numerus="yes">
        <source>%n values change</source>
        <translation>
            <numerusform>%n Wert ändert sich</numerusform>
            <numerusform>%n Werte ändern sich</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in %2.</source>
        <translation>%1 in %2.</translation>
    </message>
    <message>
        <source>%1: the charger holds %2, the file %3</source>
        <translation>%1: das Ladegerät hat %2, die Datei %3</translation>
    </message>
    <message>
        <source>memory %1, %2</source>
        <translation>Speicher %1, %2</translation>
    </message>
</context>
<context>
    <name>velmora::PortChoice</name>
    <message>
        <source>No port given: name the charger&apos;s port with --port DEVICE; without one nothing is sent, as no port is remembered.</source>
        <translation>Keine Schnittstelle angegeben: Geben Sie die Schnittstelle des Ladegeräts mit --port GERÄT an; ohne sie wird nichts gesendet, da keine Schnittstelle gespeichert ist.</translation>
    </message>
    <message>
        <source>No serial ports were found.</source>
        <translation>Es wurden keine seriellen Schnittstellen gefunden.</translation>
    </message>
    <message>
        <source>The serial ports of this computer:</source>
        <translation>Die seriellen Schnittstellen dieses Computers:</translation>
    </message>
    <message>
        <source>maker %1</source>
        <translation>Hersteller %1</translation>
    </message>
    <message>
        <source>serial number %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>stable name %1</source>
        <translation>fester Name %1</translation>
    </message>
</context>
<context>
    <name>velmora::PortError</name>
    <message>
        <source>You have no permission to use the serial port %1. On Linux, add yourself to the dialout group with &quot;sudo usermod -aG dialout $USER&quot;, then log out and log in again.</source>
        <translation>Sie haben keine Berechtigung, die serielle Schnittstelle %1 zu benutzen. Unter Linux fügen Sie sich mit „sudo usermod -aG dialout $USER“ der Gruppe dialout hinzu, melden sich ab und wieder an.</translation>
    </message>
    <message>
        <source>The serial port %1 is already open.</source>
        <translation>Die serielle Schnittstelle %1 ist bereits geöffnet.</translation>
    </message>
    <message>
        <source>The connection to the charger on %1 was lost%2: the cable may have been pulled. Check the cable; the next command opens the port again.</source>
        <translation>Die Verbindung zum Ladegerät an %1 ist abgerissen%2: Vielleicht wurde das Kabel gezogen. Prüfen Sie das Kabel; der nächste Befehl öffnet die Schnittstelle wieder.</translation>
    </message>
    <message>
        <source>Sending to the charger on %1 failed%2. Check the cable; the next command opens the port again.</source>
        <translation>Das Senden an das Ladegerät an %1 ist fehlgeschlagen%2. Prüfen Sie das Kabel; der nächste Befehl öffnet die Schnittstelle wieder.</translation>
    </message>
    <message>
        <source>The connection to the charger on %1 was lost: nothing more can be read from the port, the cable may have been pulled. Check the cable; the next command opens the port again.</source>
        <translation>Die Verbindung zum Ladegerät an %1 ist abgerissen: Von der Schnittstelle kann nichts mehr gelesen werden, vielleicht wurde das Kabel gezogen. Prüfen Sie das Kabel; der nächste Befehl öffnet die Schnittstelle wieder.</translation>
    </message>
    <message>
        <source>The serial port %1 reported an error%2.</source>
        <translation>Die serielle Schnittstelle %1 hat einen Fehler gemeldet%2.</translation>
    </message>
    <message>
        <source>No serial port is chosen.</source>
        <translation>Es ist keine serielle Schnittstelle gewählt.</translation>
    </message>
    <message>
        <source>The serial port %1 does not exist.</source>
        <translation>Die serielle Schnittstelle %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The serial port %1 is in use by another program.</source>
        <translation>Die serielle Schnittstelle %1 wird von einem anderen Programm benutzt.</translation>
    </message>
    <message>
        <source>The serial port %1 does not accept the line settings%2.</source>
        <translation>Die serielle Schnittstelle %1 nimmt die Leitungseinstellungen nicht an%2.</translation>
    </message>
    <message>
        <source>Choose the charger&apos;s port in Settings.</source>
        <translation>Wählen Sie die Schnittstelle des Ladegeräts in den Einstellungen.</translation>
    </message>
    <message>
        <source>Give the charger&apos;s port with --port.</source>
        <translation>Geben Sie die Schnittstelle des Ladegeräts mit --port an.</translation>
    </message>
    <message>
        <source>Check that the charger&apos;s cable is plugged in and that %1 is the port chosen in Settings.</source>
        <translation>Prüfen Sie, ob das Kabel des Ladegeräts steckt und ob %1 die in den Einstellungen gewählte Schnittstelle ist.</translation>
    </message>
    <message>
        <source>Check that the charger&apos;s cable is plugged in and that --port names its port.</source>
        <translation>Prüfen Sie, ob das Kabel des Ladegeräts steckt und ob --port dessen Schnittstelle nennt.</translation>
    </message>
    <message>
        <source>Close that program, or choose another port in Settings.</source>
        <translation>Schließen Sie dieses Programm, oder wählen Sie in den Einstellungen eine andere Schnittstelle.</translation>
    </message>
    <message>
        <source>Close that program, or give another port with --port.</source>
        <translation>Schließen Sie dieses Programm, oder geben Sie mit --port eine andere Schnittstelle an.</translation>
    </message>
    <message>
        <source>Choose another speed or port in Settings.</source>
        <translation>Wählen Sie in den Einstellungen eine andere Geschwindigkeit oder Schnittstelle.</translation>
    </message>
    <message>
        <source>Give another speed with --baud or another port with --port.</source>
        <translation>Geben Sie mit --baud eine andere Geschwindigkeit oder mit --port eine andere Schnittstelle an.</translation>
    </message>
</context>
<context>
    <name>velmora::QtFilePrompts</name>
    <message>
        <source>Filename for charger data</source>
        <translation>Dateiname für die Daten des Ladegeräts</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>File exist.</source>
        <translation>Datei existiert.</translation>
    </message>
    <message>
        <source>File exists. Do you want to replace it ?</source>
        <translation>Die Datei existiert. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>velmora::RecentFilesMenu</name>
    <message>
        <source>Recent &amp;files</source>
        <translation>&amp;Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt verwendeten Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>velmora::ReplyParser</name>
    <message>
        <source>incomplete: no %1 line</source>
        <translation>unvollständig: keine %1-Zeile</translation>
    </message>
    <message>
        <source>more than %1 keyed lines</source>
        <translation>mehr als %1 Zeilen mit Schlüssel</translation>
    </message>
    <message>
        <source>%1 came before ME</source>
        <translation>%1 kam vor ME</translation>
    </message>
    <message>
        <source>%1 has no number</source>
        <translation>%1 hat keine Zahl</translation>
    </message>
    <message>
        <source>%1 came twice</source>
        <translation>%1 kam zweimal</translation>
    </message>
    <message>
        <source>%1 came before %2</source>
        <translation>%1 kam vor %2</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>belongs to memory %1</source>
        <translation>gehört zu Speicher %1</translation>
    </message>
    <message>
        <source>ME has no number</source>
        <translation>ME hat keine Zahl</translation>
    </message>
    <message>
        <source>ME came twice</source>
        <translation>ME kam zweimal</translation>
    </message>
    <message>
        <source>%1: %2 cannot be written back as a plain number of at most 15 digits</source>
        <translation>%1: %2 lässt sich nicht als einfache Zahl mit höchstens 15 Stellen zurückschreiben</translation>
    </message>
</context>
<context>
    <name>velmora::RestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Each write keeps what the charger held before it. Choose the backup to load into the table; what differs from the charger is then marked, and Write ALL sends it.</source>
        <translation>Jedes Schreiben bewahrt auf, was das Ladegerät vorher enthielt. Wählen Sie die Sicherung, die in die Tabelle geladen werden soll; was vom Ladegerät abweicht, wird dann markiert, und „ALLE zum Ladegerät schreiben“ sendet es.</translation>
    </message>
    <message>
        <source>Kept backups</source>
        <translation>Vorhandene Sicherungen</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>What the chosen backup changes</source>
        <translation>Was die gewählte Sicherung ändert</translation>
    </message>
    <message>
        <source>&amp;Restore into the table</source>
        <translation>In die Tabelle &amp;wiederherstellen</translation>
    </message>
    <message>
        <source>Nothing differs from the values last read, loaded or written: restoring changes nothing.</source>
        <translation>Nichts weicht von den zuletzt gelesenen, geladenen oder geschriebenen Werten ab: Das Wiederherstellen ändert nichts.</translation>
    </message>
</context>
<context>
    <name>velmora::SerialLink</name>
    <message>
        <source>The serial port settings changed during a transfer, so the transfer was stopped. Start the command again.</source>
        <translation>Die Einstellungen der seriellen Schnittstelle haben sich während einer Übertragung geändert, daher wurde die Übertragung angehalten. Starten Sie den Befehl noch einmal.</translation>
    </message>
    <message>
        <source>The charger on %1 does not stop sending: the line was still busy %2 s after the memory was selected. Check that the charger is the only device on the line and that the speed (%3 baud) is the charger&apos;s.</source>
        <translation>Das Ladegerät an %1 hört nicht auf zu senden: Die Leitung war %2 s nach der Auswahl des Speichers noch belegt. Prüfen Sie, ob das Ladegerät das einzige Gerät an der Leitung ist und ob die Geschwindigkeit (%3 Baud) die des Ladegeräts ist.</translation>
    </message>
    <message>
        <source>The charger on %1 does not stop sending: its reply grew beyond %2 bytes, more than a memory&apos;s settings can take. Check that the charger is the only device on the line and that the speed (%3 baud) is the charger&apos;s.</source>
        <translation>Das Ladegerät an %1 hört nicht auf zu senden: Seine Antwort wuchs über %2 Bytes, mehr als die Einstellungen eines Speichers ausmachen können. Prüfen Sie, ob das Ladegerät das einzige Gerät an der Leitung ist und ob die Geschwindigkeit (%3 Baud) die des Ladegeräts ist.</translation>
    </message>
</context>
<context>
    <name>velmora::SerialLog</name>
    <message>
        <source>(older lines dropped: the log keeps the newest %1)</source>
        <translation>(ältere Zeilen entfernt: Das Protokoll behält die neuesten %1)</translation>
    </message>
</context>
<context>
    <name>velmora::SettingsFiles</name>
    <message>
        <source>The settings file &quot;%1&quot; cannot be used: %2. This run neither reads nor keeps remembered settings.</source>
        <translation>Die Einstellungsdatei „%1“ ist nicht verwendbar: %2. Dieser Lauf liest keine gespeicherten Einstellungen und speichert keine.</translation>
    </message>
</context>
<context>
    <name>velmora::SettingsSheet</name>
    <message>
        <source>PIC Velmora Controller: charger settings</source>
        <translation>PIC Velmora Controller: Ladegerät-Einstellungen</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Schnittstelle: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>The table held changes that were neither written to the charger nor saved to a file; this sheet shows them.</source>
        <translation>Die Tabelle enthielt Änderungen, die weder ins Ladegerät geschrieben noch in einer Datei gespeichert wurden; dieses Blatt zeigt sie.</translation>
    </message>
    <message>
        <source>Charge (mAh)</source>
        <translation>Ladung (mAh)</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the locale whose date form the printed sheet uses: the language of this translation</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>velmora::SetupDialog</name>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>COM port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Read back and confirm every write</source>
        <translation>Jedes Schreiben zurücklesen und bestätigen</translation>
    </message>
    <message>
        <source>Keep a backup before writing</source>
        <translation>Vor dem Schreiben eine Sicherung anlegen</translation>
    </message>
    <message>
        <source>Send every memory, also those the charger holds</source>
        <translation>Jeden Speicher senden, auch die, die das Ladegerät schon hat</translation>
    </message>
    <message>
        <source>Show what a write will change and ask first</source>
        <translation>Vor dem Schreiben zeigen, was sich ändert, und nachfragen</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sicherungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Detected, without a description</source>
        <translation>Erkannt, ohne Beschreibung</translation>
    </message>
    <message>
        <source>Not among the detected ports</source>
        <translation>Nicht unter den erkannten Schnittstellen</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>&amp;Find the charger</source>
        <translation>Ladegerät &amp;suchen</translation>
    </message>
    <message>
        <source>Sends one select to each port at each speed and chooses the port and speed that answer.</source>
        <translation>Sendet jeder Schnittstelle mit jeder Geschwindigkeit einen Auswahlbefehl und wählt Schnittstelle und Geschwindigkeit, die antworten.</translation>
    </message>
    <message>
        <source>; now %1</source>
        <translation>; jetzt %1</translation>
    </message>
    <message>
        <source>Trying %1 at %2 baud...</source>
        <translation>Versuche %1 mit %2 Baud ...</translation>
    </message>
    <message>
        <source>Looking for the charger...</source>
        <translation>Suche das Ladegerät ...</translation>
    </message>
    <message>
        <source>The charger answered on %1 at %2 baud.</source>
        <translation>Das Ladegerät hat an %1 mit %2 Baud geantwortet.</translation>
    </message>
    <message>
        <source>No serial ports were found.</source>
        <translation>Es wurden keine seriellen Schnittstellen gefunden.</translation>
    </message>
    <message>
        <source>No port answered.</source>
        <translation>Keine Schnittstelle hat geantwortet.</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
    <message>
        <source>simulator</source>
        <translation>Simulator</translation>
    </message>
    <message>
        <source>The charger simulator built into the program</source>
        <translation>Der im Programm eingebaute Ladegerät-Simulator</translation>
    </message>
</context>
<context>
    <name>velmora::StandardStreams</name>
    <message>
        <source>the output was cut short</source>
        <translation>die Ausgabe wurde abgeschnitten</translation>
    </message>
</context>
<context>
    <name>velmora::StatusLine</name>
    <message>
        <source>Status line</source>
        <translation>Statuszeile</translation>
    </message>
</context>
<context>
    <name>velmora::TerminationRequests</name>
    <message>
        <source>the console window was closed</source>
        <translation>das Konsolenfenster wurde geschlossen</translation>
    </message>
    <message>
        <source>the user logs off</source>
        <translation>der Benutzer meldet sich ab</translation>
    </message>
    <message>
        <source>the system shuts down</source>
        <translation>das System fährt herunter</translation>
    </message>
    <message>
        <source>console event %1</source>
        <translation>Konsolenereignis %1</translation>
    </message>
    <message>
        <source>another handler of termination requests is installed</source>
        <translation>ein anderer Empfänger für Beendigungsanfragen ist eingerichtet</translation>
    </message>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>%1 a third time: ended at once; the last command text may not have gone out whole.</source>
        <translation>%1 zum dritten Mal: sofort beendet; der letzte Befehlstext ist vielleicht nicht vollständig hinausgegangen.</translation>
    </message>
    <message>
        <source>%1: ended at once, as the program was held up and could not take the request.</source>
        <translation>%1: sofort beendet, da das Programm aufgehalten war und die Anforderung nicht annehmen konnte.</translation>
    </message>
</context>
<context>
    <name>velmora::TrafficDock</name>
    <message>
        <source>Traffic</source>
        <translation>Datenverkehr</translation>
    </message>
    <message>
        <source>&amp;Traffic</source>
        <translation>Daten&amp;verkehr</translation>
    </message>
    <message>
        <source>traffic.txt</source>
        <translation>datenverkehr.txt</translation>
    </message>
    <message>
        <source>The traffic was not saved to %1: %2</source>
        <translation>Der Datenverkehr wurde nicht in %1 gespeichert: %2</translation>
    </message>
    <message>
        <source>The traffic was saved to %1</source>
        <translation>Der Datenverkehr wurde in %1 gespeichert</translation>
    </message>
</context>
<context>
    <name>velmora::TrafficView</name>
    <message>
        <source>(older lines dropped: the view keeps the newest %1)</source>
        <translation>(ältere Zeilen entfernt: Die Ansicht behält die neuesten %1)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Copy all</source>
        <translation>Alles &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Save as ...</source>
        <translation>&amp;Speichern unter ...</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
</context>
<context>
    <name>velmora::WindowLaunch</name>
    <message>
        <source>velmora: the window cannot start: %1: %2; the installation is incomplete (the commands read, write and diff still work)
</source>
        <translation>velmora: das Fenster kann nicht starten: %1: %2; die Installation ist unvollständig (die Befehle read, write und diff funktionieren weiterhin)
</translation>
    </message>
</context>
<context>
    <name>velmora::WriteCheck</name>
    <message>
        <source>is empty; the type is NiCd, NiMh or LiIon</source>
        <translation>ist leer; der Typ ist NiCd, NiMh oder LiIon</translation>
    </message>
    <message>
        <source>has a blank in it; the type is NiCd, NiMh or LiIon</source>
        <translation>enthält ein Leerzeichen; der Typ ist NiCd, NiMh oder LiIon</translation>
    </message>
    <message>
        <source>is not NiCd, NiMh or LiIon</source>
        <translation>ist nicht NiCd, NiMh oder LiIon</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>has a blank in it</source>
        <translation>enthält ein Leerzeichen</translation>
    </message>
    <message>
        <source>has a comma; the decimal point is a period</source>
        <translation>enthält ein Komma; das Dezimalzeichen ist ein Punkt</translation>
    </message>
    <message>
        <source>has more than one period</source>
        <translation>enthält mehr als einen Punkt</translation>
    </message>
    <message>
        <source>is not a plain decimal number</source>
        <translation>ist keine einfache Dezimalzahl</translation>
    </message>
    <message>
        <source>needs a digit on each side of the period</source>
        <translation>braucht auf jeder Seite des Punkts eine Ziffer</translation>
    </message>
    <message>
        <source>memory %1, %2: &quot;%3&quot; %4</source>
        <translation>Speicher %1, %2: „%3“ %4</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; %3</source>
        <translation>%1: „%2“ %3</translation>
    </message>
    <message>
        <source>1 value cannot be written</source>
        <translation>1 Wert kann nicht geschrieben werden</translation>
    </message>
    <message numerus="yes">
        <source>%n values cannot be written</source>
        <translation>
            <numerusform>%n Wert kann nicht geschrieben werden</numerusform>
            <numerusform>%n Werte können nicht geschrieben werden</numerusform>
        </translation>
    </message>
    <message>
        <source>NOTHING SENT: %1.</source>
        <translation>NICHTS GESENDET: %1.</translation>
    </message>
    <message>
        <source>NOTHING SENT: the table lacks memories.</source>
        <translation>NICHTS GESENDET: Der Tabelle fehlen Speicher.</translation>
    </message>
    <message>
        <source>NOTHING SENT: the table lacks memories and %1.</source>
        <translation>NICHTS GESENDET: Der Tabelle fehlen Speicher, und %1.</translation>
    </message>
    <message>
        <source>Correct this first:</source>
        <translation>Korrigieren Sie zuerst:</translation>
    </message>
    <message>
        <source>Correct these first:</source>
        <translation>Korrigieren Sie zuerst:</translation>
    </message>
    <message>
        <source>the table holds no row for memory %1</source>
        <translation>die Tabelle hat keine Zeile für Speicher %1</translation>
    </message>
    <message>
        <source>no memory row is chosen to write</source>
        <translation>es ist keine Speicherzeile zum Schreiben gewählt</translation>
    </message>
    <message>
        <source>Write ALL needs all ten memories, and the table holds none: read the charger or load a file first</source>
        <translation>ALLE schreiben braucht alle zehn Speicher, und die Tabelle enthält keinen: Lesen Sie zuerst das Ladegerät, oder laden Sie eine Datei</translation>
    </message>
    <message>
        <source>Write ALL needs all ten memories: %1</source>
        <translation>ALLE schreiben braucht alle zehn Speicher: %1</translation>
    </message>
    <message>
        <source>has more than 15 significant digits</source>
        <translation>hat mehr als 15 signifikante Stellen</translation>
    </message>
    <message>
        <source>is outside the plain numbers from 0.0001 up to below 1000000000000000</source>
        <translation>liegt außerhalb der einfachen Zahlen von 0.0001 bis unter 1000000000000000</translation>
    </message>
</context>
<context>
    <name>velmora::WriteIntentKeeper</name>
    <message>
        <source>The last write to the charger on %1 may have been cut off: its record cannot be read (%2). Read the charger and check every memory.</source>
        <translation>Das letzte Schreiben auf das Ladegerät an %1 wurde womöglich abgebrochen: Sein Vermerk ist nicht lesbar (%2). Lesen Sie das Ladegerät und prüfen Sie jeden Speicher.</translation>
    </message>
    <message>
        <source>The last write to the charger on %1 was cut off: its calibration values may hold a half-sent value.</source>
        <translation>Das letzte Schreiben auf das Ladegerät an %1 wurde abgebrochen: Die Kalibrierwerte können einen halb gesendeten Wert enthalten.</translation>
    </message>
    <message>
        <source>The last write to the charger on %1 was cut off: memory %2 may hold a half-sent value.</source>
        <translation>Das letzte Schreiben auf das Ladegerät an %1 wurde abgebrochen: Speicher %2 kann einen halb gesendeten Wert enthalten.</translation>
    </message>
    <message>
        <source>That write kept no backup of the charger&apos;s settings from before it.</source>
        <translation>Dieses Schreiben hat keine Sicherung der vorherigen Einstellungen des Ladegeräts aufbewahrt.</translation>
    </message>
    <message>
        <source>The charger&apos;s settings from before that write are kept in %1: restore them, then Write ALL, to put them back.</source>
        <translation>Die Einstellungen des Ladegeräts von vor diesem Schreiben liegen in %1: Stellen Sie sie wieder her und schreiben Sie dann ALLE, um sie zurückzuspielen.</translation>
    </message>
    <message>
        <source>The charger&apos;s settings from before that write are kept in %1; this puts them back (without a new backup, which could only keep the half-written settings, and may fail to read them):
  velmora write %2 --port %3 --no-backup</source>
        <translation>Die Einstellungen des Ladegeräts von vor diesem Schreiben liegen in %1; so werden sie zurückgespielt (ohne neue Sicherung, die nur die halb geschriebenen Einstellungen aufbewahren könnte und sie womöglich nicht lesen kann):
  velmora write %2 --port %3 --no-backup</translation>
    </message>
</context>
<context>
    <name>velmora::WriteIntentStore</name>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot remove %1</source>
        <translation>%1 kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a record this program wrote</source>
        <translation>%1 ist kein Vermerk, den dieses Programm geschrieben hat</translation>
    </message>
</context>
<context>
    <name>velmora::WritePreviewDialog</name>
    <message>
        <source>Write to the charger?</source>
        <translation>Zum Ladegerät schreiben?</translation>
    </message>
    <message>
        <source>The charger holds these values already, so nothing will change. Write them again anyway?</source>
        <translation>Das Ladegerät hat diese Werte bereits, es wird sich also nichts ändern. Trotzdem noch einmal schreiben?</translation>
    </message>
    <message>
        <source>%1 Write to the charger now?</source>
        <translation>%1 Jetzt zum Ladegerät schreiben?</translation>
    </message>
    <message>
        <source>Planned changes</source>
        <translation>Geplante Änderungen</translation>
    </message>
    <message>
        <source>Each line gives what the charger holds now and what it will hold. Setup turns this question off.</source>
        <translation>Jede Zeile nennt, was das Ladegerät jetzt enthält und was es enthalten wird. In den Einstellungen lässt sich diese Frage abschalten.</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>&amp;Schreiben</translation>
    </message>
</context>
<context>
    <name>velmora::sim::SimulatedLine</name>
    <message>
        <source>The simulated charger&apos;s line is not open.</source>
        <translation>Die Leitung des simulierten Ladegeräts ist nicht geöffnet.</translation>
    </message>
</context>
</TS>
