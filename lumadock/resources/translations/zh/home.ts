<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DovPersonHome</name>
    <message>
        <source>DovPersonHome</source>
        <translation>我的首页</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>seeother</source>
        <translation>观看</translation>
    </message>
    <message>
        <source>I take</source>
        <translation>我要投影</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>投影幕使用中！</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>服务器连接失败,请稍后重试</source>
        <translation>服务器连接失败,请稍后重试</translation>
    </message>
    <message>
        <source>服务器已恢复</source>
        <translation>服务器已恢复</translation>
    </message>
    <message>
        <source>网络异常,请检查网络</source>
        <translation>网络异常,请检查网络</translation>
    </message>
    <message>
        <source>网络已恢复</source>
        <translation>网络已恢复</translation>
    </message>
    <message>
        <source>网卡异常</source>
        <translation>网卡异常</translation>
    </message>
    <message>
        <source>网卡已恢复</source>
        <translation>网卡已恢复</translation>
    </message>
    <message>
        <source>我的首页</source>
        <translation>我的首页</translation>
    </message>
</context>
<context>
    <name>logoutPanel</name>
    <message>
        <source>help</source>
        <translation>使用帮助</translation>
    </message>
    <message>
        <source>check update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>确定注销当前账号?</source>
        <translation>确定注销当前账号?</translation>
    </message>
</context>
<context>
    <name>DovHelp</name>
    <message>
        <source>使用帮助</source>
        <translation>使用帮助</translation>
    </message>
    <message>
        <source>1.全部静音的说明</source>
        <translation>1.全部静音的说明</translation>
    </message>
    <message>
        <source>•全部静音功能仅对主持人可见</source>
        <translation>•全部静音功能仅对主持人可见</translation>
    </message>
    <message>
        <source>•点击后，静音&lt;span style=&quot; font-weight:600; color:#00aaff;&quot;&gt;除主持人外&lt;/span&gt;的所有人</source>
        <translation>•点击后，静音&lt;span style=&quot; font-weight:600; color:#00aaff;&quot;&gt;除主持人外&lt;/span&gt;的所有人</translation>
    </message>
    <message>
        <source>2.碳积分的说明</source>
        <translation>2.碳积分的说明</translation>
    </message>
    <message>
        <source>•私家车碳排量 = 0.51～2.34kg/公里</source>
        <translation>•私家车碳排量 = 0.51～2.34kg/公里</translation>
    </message>
    <message>
        <source>•火车人均碳排量 = 0.062kg/公里</source>
        <translation>•火车人均碳排量 = 0.062kg/公里</translation>
    </message>
    <message>
        <source>•飞机人均碳排量 = 0.18kg/公里</source>
        <translation>•飞机人均碳排量 = 0.18kg/公里</translation>
    </message>
    <message>
        <source>•1棵树1年可吸收碳量 = 5～10kg</source>
        <translation>•1棵树1年可吸收碳量 = 5～10kg</translation>
    </message>
    <message>
        <source>•1个碳积分 = 实际生活中6kg碳排量 ≈ 1棵树1年可吸收碳量</source>
        <translation>•1个碳积分 = 实际生活中6kg碳排量 ≈ 1棵树1年可吸收碳量</translation>
    </message>
    <message>
        <source>•徽章中的1棵树 = 3000kg碳 = 实际生活中300～600棵树一年可吸收的碳排量</source>
        <translation>•徽章中的1棵树 = 3000kg碳 = 实际生活中300～600棵树一年可吸收的碳排量</translation>
    </message>
    <message>
        <source>•碳积分越多，您为地球减排做出的贡献越多，为了我们美好的家园继续努力吧～</source>
        <translation>•碳积分越多，您为地球减排做出的贡献越多，为了我们美好的家园继续努力吧～</translation>
    </message>
</context>
</TS>
