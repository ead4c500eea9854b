<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VokScreenCapture</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Marking...</source>
        <translation>注释中...</translation>
    </message>
</context>
</TS>
