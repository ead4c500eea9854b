<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>settingManager</name>
    <message>
        <source>settingManager</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>audio setting</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>common setting</source>
        <translation>General</translation>
    </message>
    <message>
        <source>myprofile</source>
        <translation>My profile</translation>
    </message>
    <message>
        <source>screen setting</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>FeedBack</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>您输入了反馈信息,是否提交?</source>
        <translation>You wrote feedback. Submit it?</translation>
    </message>
</context>
<context>
    <name>AudioSetting</name>
    <message>
        <source>Check Audio</source>
        <translation>Test speaker</translation>
    </message>
    <message>
        <source>Check Mic</source>
        <translation>Test mic</translation>
    </message>
    <message>
        <source>check audio</source>
        <translation>Speaker test</translation>
    </message>
    <message>
        <source>check Mic</source>
        <translation>Test mic</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Use Local On Meeting</source>
        <translation>Mute my microphone in meetings</translation>
    </message>
    <message>
        <source>点击后会播放一段测试音，用于扬声器检测</source>
        <translation>Click to play a test sound through the speaker</translation>
    </message>
    <message>
        <source>如果您无法听到测试音，请更换扬声器</source>
        <translation>If you cannot hear the test sound, change the speaker</translation>
    </message>
    <message>
        <source>如果您无法听到测试音，请更换麦克风</source>
        <translation>If you cannot hear the test sound, change the microphone</translation>
    </message>
</context>
<context>
    <name>CommonSetting</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;application&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Application&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>auto start</source>
        <translation>Start Lumadock when the computer starts</translation>
    </message>
    <message>
        <source>mini app to systemtray</source>
        <translation>Minimize the window to the system tray</translation>
    </message>
    <message>
        <source>fullscreen on meeting</source>
        <translation>Watch screens in full screen</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;File&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Files&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>ScreenCaptrue saved Location</source>
        <translation>Save my screenshots in:</translation>
    </message>
    <message>
        <source>change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>diskFree：</source>
        <translation>Space:</translation>
    </message>
    <message>
        <source>OpenDirectory</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>The setting could not be saved</source>
        <translation>The setting could not be saved</translation>
    </message>
    <message>
        <source>The folder could not be opened</source>
        <translation>The folder could not be opened</translation>
    </message>
    <message>
        <source>G空间</source>
        <translation> GB free</translation>
    </message>
</context>
<context>
    <name>ScreenSetting</name>
    <message>
        <source>screenname:</source>
        <translation>Screen name:</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>modify screen</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>screenName is empty</source>
        <translation>Enter a valid screen name</translation>
    </message>
    <message>
        <source>screen name not validate</source>
        <translation>Enter a valid screen name</translation>
    </message>
    <message>
        <source>ScreenInformation modify success</source>
        <translation>The screen details were changed</translation>
    </message>
    <message>
        <source>长度5~12位, 需含汉字, 可包含数字、字母 、- 、_</source>
        <translation>5-12 characters with Chinese characters; digits, letters, - and _ allowed</translation>
    </message>
    <message>
        <source>长度1-9位可包含数字、字母(区分大小写)</source>
        <translation>1-9 characters: digits, letters (case-sensitive)</translation>
    </message>
    <message>
        <source>(密码设置后，其他人观看此投影幕时需输入该密码)</source>
        <translation>(Once set, others need it to watch this screen)</translation>
    </message>
</context>
<context>
    <name>MyProfile</name>
    <message>
        <source>phone:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>nickname:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>modify</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>input right formate password</source>
        <translation>Enter a valid password</translation>
    </message>
    <message>
        <source>input right formate nickname</source>
        <translation>Enter a valid nickname</translation>
    </message>
    <message>
        <source>user information modify success</source>
        <translation>Your details were changed</translation>
    </message>
    <message>
        <source>长度6-16位可包含数字、字母(区分大小写)</source>
        <translation>6-16 characters: digits, letters (case-sensitive)</translation>
    </message>
    <message>
        <source>长度2-16位可包含字母、数字、汉字、下划线</source>
        <translation>2-16 characters: letters, digits, Chinese characters, underscores</translation>
    </message>
    <message>
        <source>请输入有效的昵称</source>
        <translation>Enter a valid nickname</translation>
    </message>
    <message>
        <source>请输入有效的密码</source>
        <translation>Enter a valid password</translation>
    </message>
</context>
<context>
    <name>DovFeedBack</name>
    <message>
        <source>feedback</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>feedback content is empty</source>
        <translation>Please tell us what you think</translation>
    </message>
    <message>
        <source>feedback successed</source>
        <translation>Thank you for your feedback</translation>
    </message>
    <message>
        <source>feedback failed</source>
        <translation>The feedback could not be sent</translation>
    </message>
    <message>
        <source>The feedback text could not be kept</source>
        <translation>The feedback could not be kept</translation>
    </message>
    <message>
        <source>请输入您的宝贵意见</source>
        <translation>Please tell us what you think</translation>
    </message>
</context>
</TS>
