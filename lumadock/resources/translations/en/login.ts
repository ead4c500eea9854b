<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LoginMainWindow</name>
    <message>
        <source>DovHome</source>
        <translation>Home - not signed in</translation>
    </message>
    <message>
        <source>loginPage</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>ForgetS1</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>ForgetS2</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>RegisterWidget</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>register success</source>
        <translation>Signed up</translation>
    </message>
    <message>
        <source>reset password success,starting login</source>
        <translation>New password set, signing you in</translation>
    </message>
</context>
<context>
    <name>loginPage</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>loginPage</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>请输入手机号吗</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>ForgetPass</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>Username or passWord is wrong!</source>
        <translation>Wrong phone number or password!</translation>
    </message>
    <message>
        <source>phone number is empty! input phone number</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>Enter your password</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Enter a password</translation>
    </message>
    <message>
        <source>长度6-16位可以包含数字、字母（区分大小写）</source>
        <translation>6-16 characters: digits, letters (case-sensitive)</translation>
    </message>
    <message>
        <source>服务器连接失败,请稍后重试</source>
        <translation>The server could not be reached, please try again later</translation>
    </message>
    <message>
        <source>服务器已经恢复</source>
        <translation>The server is back</translation>
    </message>
    <message>
        <source>网络异常,请检查网络</source>
        <translation>Network problem, please check your network</translation>
    </message>
    <message>
        <source>网络已经恢复</source>
        <translation>The network is back</translation>
    </message>
</context>
<context>
    <name>DovHome</name>
    <message>
        <source>see others</source>
        <translation>Watch a screen</translation>
    </message>
    <message>
        <source>I want</source>
        <translation>Project my screen</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>register</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>The screen is in use!</translation>
    </message>
    <message>
        <source>Lumadock</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>waitLoginingWlg</name>
    <message>
        <source>conneting...</source>
        <translation>Connecting...</translation>
    </message>
</context>
<context>
    <name>EnterMeetingWlg</name>
    <message>
        <source>entering...</source>
        <translation>Entering...</translation>
    </message>
    <message>
        <source>ScreenName:</source>
        <translation>Screen name:</translation>
    </message>
    <message>
        <source>ScreenOwner:</source>
        <translation>Screen owner:</translation>
    </message>
</context>
<context>
    <name>ForgetS1</name>
    <message>
        <source>ForgetS1</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>input phone number</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>input phone nubmer</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>phone number formate is wrong</source>
        <translation>Please fill in the fields marked red</translation>
    </message>
    <message>
        <source>phonenumber and verify code is empty</source>
        <translation>Enter your phone number and the verification code</translation>
    </message>
    <message>
        <source>input verify code</source>
        <translation>Enter the verification code</translation>
    </message>
    <message>
        <source>verifyCode is wrong!</source>
        <translation>Wrong verification code!</translation>
    </message>
    <message>
        <source>can not get verify code</source>
        <translation>The verification code could not be sent</translation>
    </message>
    <message>
        <source> &lt; 返回</source>
        <translation> &lt; Back</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>ForgetS2</name>
    <message>
        <source>ForgetS2</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>please input password</source>
        <translation>Enter a valid password</translation>
    </message>
    <message>
        <source>password is empty</source>
        <translation>Enter a valid password</translation>
    </message>
    <message>
        <source>password format wrong </source>
        <translation>Enter a valid password</translation>
    </message>
    <message>
        <source>长度6-16位可包含数字 字母(区分大小写)</source>
        <translation>6-16 characters: digits, letters (case-sensitive)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>     &lt; 返回</source>
        <translation>     &lt; Back</translation>
    </message>
</context>
<context>
    <name>RegisterWidget</name>
    <message>
        <source>RegisterWidget</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>&lt; 返回</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>phone number is empty</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>phone number is empty!</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>phone number is wrong</source>
        <translation>Enter a valid phone number</translation>
    </message>
    <message>
        <source>phone already registed</source>
        <translation>This number is already registered; use &quot;Forgot password&quot; to get your password back</translation>
    </message>
    <message>
        <source>please input read region</source>
        <translation>Wrong phone number or verification code</translation>
    </message>
    <message>
        <source>Password format is wrong</source>
        <translation>Enter a valid password</translation>
    </message>
    <message>
        <source>phone number format wrong</source>
        <translation>Enter a valid phone number</translation>
    </message>
    <message>
        <source>长度2-6位 可包含数字 字母 汉字 下划线</source>
        <translation>2-16 characters: digits, letters, Chinese characters, underscores</translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>请输入昵称</source>
        <translation>Enter a nickname</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Enter a password</translation>
    </message>
    <message>
        <source>请输入邮箱</source>
        <translation>Enter your email</translation>
    </message>
    <message>
        <source>我已阅读并同意</source>
        <translation>I have read and agree to</translation>
    </message>
    <message>
        <source>《使用条款》</source>
        <translation>the Terms of Use</translation>
    </message>
    <message>
        <source>和</source>
        <translation>and</translation>
    </message>
    <message>
        <source>《隐私权相关政策》</source>
        <translation>the Privacy Policy</translation>
    </message>
    <message>
        <source>完 成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>长度6-16可包含数字 字母(区分大小写)</source>
        <translation>6-16 characters: digits, letters (case-sensitive)</translation>
    </message>
    <message>
        <source>验证码发送失败!</source>
        <translation>The verification code could not be sent!</translation>
    </message>
    <message>
        <source>手机号或验证码错误</source>
        <translation>Wrong phone number or verification code</translation>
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
    <name>ForgetAndregWidget</name>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
</context>
<context>
    <name>VerifyCodeCountdown</name>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>重新获取(%1)</source>
        <translation>Resend (%1)</translation>
    </message>
</context>
</TS>
