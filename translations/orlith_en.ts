<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, kernel </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Physical memory available to %1: %2 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help File Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, the help file %1 doesn&apos;t exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Pages (*.htm *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connections </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To create a new connection, press the &quot;Create new connection&quot; button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To import connections, press the &quot;Import connections&quot; button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you need a help press F1 key or Help button on the upper right corner of this form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No changed items detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Orlith Connection Configuration File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Configuration File (*.txt);;Tab-Separated Values (*.tsv);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import in progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import in progress.<byte value="xd"/>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith Is Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: File open failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the settings store<byte value="xd"/>%1<byte value="xd"/>Reason: %2<byte value="xd"/><byte value="xd"/>Orlith cannot continue and will be shut down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server host name or IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username for the FTP Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password for the FTP Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Directory for monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256 fingerprint of the one server certificate trusted beyond the system&apos;s authorities; empty trusts none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256 fingerprint of the one host key trusted beyond ~/.ssh/known_hosts, as ssh-keygen -l prints it (SHA256:...); empty trusts none</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TAboutDialog</name>
    <message>
        <source>About Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licence: GNU GPL, version 3 or later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TConnectionCommands</name>
    <message>
        <source>Check selected connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Connection Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset highlighting and counters of the directory changed items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;set Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change User Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change &amp;Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;AutoCheck Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection name changing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter new connection name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password changing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter new password:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TDateDialog</name>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TDesktopNotifications</name>
    <message>
        <source>Open Orlith</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TEventDayModel</name>
    <message>
        <source>Time Stamp </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filedate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Stamp: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileSize: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filedate: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n/a</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::THeaderBar</name>
    <message>
        <source>Monitoring Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::THelpWindow</name>
    <message>
        <source>Orlith Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TMainWindow</name>
    <message>
        <source>Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are unsaved changes. Do you want to apply the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are unsaved data. Please apply or cancel changes and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith &amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith &amp;Web Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Orlith</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TMessageDialog</name>
    <message>
        <source>Invalid Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Settings unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Passwords unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Connection unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Directory creation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: File creation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: File write failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: File open failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: File read failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An import is already in progress.<byte value="xd"/>Please wait until it finishes and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking for this connection is currently in progress and you cannot disable it at this moment.<byte value="xd"/>Please wait until checking finish and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking for this connection is currently in progress and you cannot delete it at this moment.<byte value="xd"/>Please wait until checking finish and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Name is blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a Connection Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Name already in use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter an unique Connection Name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Host is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a FTP Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An invalid port is specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a valid port or leave it as default.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS mode must be off, explicit or implicit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted fingerprint is not a SHA-256 fingerprint.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter its 64 hexadecimal digits, in pairs separated by colons or not at all, or clear the field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may not contain control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may hold only UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is longer than %2 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may not contain any of * ? &quot; &lt; &gt; |.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may hold only letters, digits and the characters - _ . :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Notification Sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may hold only letters, digits and the characters - _ . @</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted fingerprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may hold only hexadecimal digits and colons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted host key is not a SHA-256 fingerprint.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter it as ssh-keygen -l prints it (SHA256:...), or clear the field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the list of connections from the settings store.<byte value="xd"/>Reason: %1<byte value="xd"/><byte value="xd"/>Nothing has been changed in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored passwords of %1 connection(s) cannot be read: the scrambling key is missing or damaged.<byte value="xd"/>Those connections are not checked until their passwords are entered again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings of connection %1 cannot be read; they are kept as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create directory<byte value="xd"/>%1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith cannot continue and will be shut down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown directory server structure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, the server directory structure for connection %1 is unknown.<byte value="xd"/>Please contact support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I/O Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An I/O error occurred while checking connection %1!<byte value="xd"/>Please check the free space on drive %2 and make sure that you have read/write access to folder <byte value="xd"/>%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum number of events reached!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of events (%1) for connection %2 is reached!<byte value="xd"/>Connection will be disabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid signature file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signature file for connection %1 is corrupted!<byte value="xd"/>Please contact support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file<byte value="xd"/>%1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to file<byte value="xd"/>%1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file<byte value="xd"/>%1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read from file<byte value="xd"/>%1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &quot;%1&quot;</source>
        <extracomment>Names a list file at the start of a refusal, as a field&apos;s label does.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &quot;%1&quot; lies outside the import file&apos;s folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &quot;%1&quot; must be named relative to the import file&apos;s folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 more lines were rejected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 connection has been imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 connections have been imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import successful.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import unsuccessful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors occurred during the import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For more information please see file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t create file %1<byte value="xd"/>Reason: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol must be ftp or sftp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line is longer than %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1:<byte value="xd"/>%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a valid file or clear the field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed file types.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select correct File Type Filter Mode or enter file types.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to reset connection %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete connection %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a value from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The monitoring interval is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check time limit is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Notification Sound file is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy server is blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please disable Proxy settings or enter a valid proxy server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An invalid port is specified for the proxy server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith cannot start when you log in: %1 is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Orlith and turn this on in the installed program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted host key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TMessageDialogWindow</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TNewConnectionDialog</name>
    <message>
        <source>Create new connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel new connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter new connection FTP server settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anonymous:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login as anonymous user and use the default email adress as password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recursive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor remote directory recursively</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One recursive listing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each directory on its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic: one recursive listing, each directory on its own where the server refuses, ignores or cuts short the recursive one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subdirectories:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get initial content:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get initial directory content on first check and assume all existing directory items as &quot;Added&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP over TLS:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Host [:Port]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Username:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain FTP: the password and the listings cross the network in clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explicit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTH TLS after the greeting, on the usual port; a server without TLS fails the check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implicit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS from the first byte, usually on port 990</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SFTP (SSH)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP, with or without TLS, or SFTP over SSH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for private key file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Private Key File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSH Host Key:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TOkCancelDialog</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TProgramOptionsDialog</name>
    <message>
        <source>Start Orlith when I log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Orlith when you log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start minimized to system tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Orlith minimized to system tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize to system tray instead of exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use color rows in monitoring results table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation when exiting Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation when deleting a connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation when resetting a connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith Program Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for changes every:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring interval in minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End a check after:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check time limit in minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for default notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play default notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Sound Notification File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default sound file for notification:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address for password for anonymous login:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anonymous Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Server [:Port]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy server host name or IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Audio File for Default Notification Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio File (*.mid *.rmi *.mp3 *.wav *.snd *.au *.aif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TResultsPage</name>
    <message>
        <source>Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Hide/Show a column, right click on the column title and check the correct option.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory items changed since last reset: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Status: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Reset: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Check: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show events for previous day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show events for selected day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show events for next day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save selected rows as HTML or tab-delimited file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy selected rows to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy selected rows to Clipboard as URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Time Stamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File&amp;name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File&amp;Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File&amp;date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;AutoSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy To Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy To Clipboard as &amp;URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save To File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory items changed since last reset: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Reset: No resets performed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Reset: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Check: No checks performed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Check: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring Status: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring results for connection </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> for </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You cannot hide all columns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy To Clipboard as &amp;URLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 rows selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is in progress. Do you want to abort it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TSettingsPage</name>
    <message>
        <source>Monitoring settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Host [:Port]: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Directory: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get initial file content: Connection not selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on the following changes of the file structure:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on deletion of directory items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on modification of directory items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on addition of directory items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on the following connection error events:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error raising</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on error raising</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error fixing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on error fixing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On alert notify by following actions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show a desktop notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show a desktop notification, beside the tray icon where there is one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play notification sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Application:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security (FTP over TLS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain FTP: the password and the listings cross the network in clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explicit (AUTH TLS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS after the greeting, on the usual port; a server that does not offer it fails the check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implicit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS from the first byte, usually on port 990</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted certificate (SHA-256 fingerprint):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A certificate the system does not trust, such as a self-signed one, is accepted when it has exactly this fingerprint. A refused check names the fingerprint; make sure it is the server&apos;s before you trust it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SHA-256 fingerprint of the one server certificate trusted beyond the system&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File/Directory Extensions Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor ALL EXCEPT the following extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor ALL EXCEPT the following file/directory extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor ONLY the following extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor ONLY the following file/directory extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify file/directory extensions, beginning with or without dot (.), each on a separate line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directories Ignore Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore the following directories:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore the following directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify absolute directory paths, beginning with a slash (/), each on a separate line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directories/Links Items Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Directory Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore directory Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Link Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore symbolic link Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subdirectories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List them by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One recursive listing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each directory on its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic: one recursive listing, each directory on its own where the server refuses, ignores or cuts short the recursive one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory (recursive): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory (non-recursive): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get initial file content: Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get initial file content: No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring settings for connection: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (disabled)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last check refused the certificate the server presented. Its SHA-256 fingerprint is:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Audio File for Notification Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio File (*.mid *.rmi *.mp3 *.wav *.snd *.au *.aif *.ogg *.oga *.flac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Program File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programs (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SFTP (SSH)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP, with or without TLS, or SFTP over SSH; a host that names no port is reached on 21 for FTP and 22 for SFTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security (SFTP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private key file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The private key file an SFTP login offers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for private key file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted host key:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A host key that ~/.ssh/known_hosts does not hold is accepted when it has exactly this SHA-256 fingerprint, as ssh-keygen -l prints it (SHA256:...). A refused check names the fingerprint; make sure it is the server&apos;s before you trust it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SHA-256 fingerprint of the one host key trusted beyond known_hosts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last check refused this host key:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused host key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host: %1, port %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Private Key File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust this certificate: its fingerprint goes into the field, and Apply stores it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust this key: its fingerprint goes into the field, and Apply stores it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The private key the login offers; the connection&apos;s password opens one with a passphrase and is then not sent. Empty: the password, else the keys of the running ssh-agent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TSplashWindow</name>
    <message>
        <source>Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TStatusTexts</name>
    <message>
        <source>Error on server %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert on server %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listing too large: a path over %1 bytes or a snapshot over %2 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check took longer than its limit of %1 minute and was ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check took longer than its limit of %1 minutes and was ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored snapshot is larger than %1 MiB; it was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer in error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No response from the FTP server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error receiving data or connection timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown directory server structure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I/O Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum number of events reached!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Signature File!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s reply was longer than %1 KiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server stopped answering: nothing came for %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server closed the connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login holds a line break and was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 port %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not get to the listing within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The remote directory holds a line break and was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s passive mode reply named no port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data connection could not be opened: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listing arrived at less than %1 bytes in %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not finish its reply after the listing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listing of %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not offer TLS: it answered AUTH TLS with %1. Nothing else was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused to protect the data connections: it answered %1 with %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent more after agreeing to TLS; nothing else was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS cannot be set up on this computer: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The TLS handshake on the data connection did not finish within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The TLS handshake did not finish within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The TLS handshake on the data connection failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The TLS handshake failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused one recursive listing, so each directory was listed on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server ignored the recursive listing, so each directory was listed on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server cut the recursive listing short, so each directory was listed on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not give the whole recursive listing earlier today, so each directory was listed on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 directory could not be read; what it held was kept from the last check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 directories could not be read; what they held was kept from the last check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tree is more than %1 directories deep; it was not compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tree holds more than %1 directories; it was not compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listings of the tree came to more than %1 MiB; the tree was not compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listings of the tree came to more than %1 bytes; the tree was not compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A directory&apos;s name holds a line break and cannot be listed on its own; the tree was not compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - %2%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file was added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files were added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file was modified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files were modified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file was deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files were deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert for connection: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ORLITH: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted (%1). Its SHA-256 fingerprint is %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check was aborted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SFTP server at %1 sent fewer than %2 bytes of listing in %3 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SFTP server at %1 did not answer within %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from the SFTP server at %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SSH handshake with %1 failed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server at %1 does not offer SFTP: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server at %1 showed no host key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s %1 host key %2 is not trusted: it is neither in %3 nor the connection&apos;s fingerprint. Nothing was sent. If it is the server&apos;s key, trust it with SSHFingerprint=%2 or add it to ~/.ssh/known_hosts (ssh-keyscan).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s host key has CHANGED: it showed the %1 host key %2, which %3 does not hold for it. Someone may be listening in; nothing was sent. If it is the server&apos;s key, trust it with SSHFingerprint=%2 or add it to ~/.ssh/known_hosts (ssh-keyscan).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s %1 host key %2 could not be checked: %3. If it is the server&apos;s key, trust it with SSHFingerprint=%2 or add it to ~/.ssh/known_hosts (ssh-keyscan).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key file %1 could not be opened with the connection&apos;s password as its passphrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no key file, password or ssh-agent to log in to %1 with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SFTP server at %1 refused the login of %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key file %1 cannot be read as a private key without a passphrase.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TSummaryPanel</name>
    <message>
        <source>Connections Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total connections:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitored Connections:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dir-items changed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections in error:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TSwitchWord</name>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TSwitchesPanel</name>
    <message>
        <source>Monitoring:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The monitoring is enabled. Click here to disable it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The monitoring is disabled. Click here to enable it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notification sound is enabled. Click here to disable it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notification sound is disabled. Click here to enable it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TTextEntryDialog</name>
    <message>
        <source>Apply changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orlith::TTrayIcon</name>
    <message>
        <source>Open Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspend Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Orlith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlith Web Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Orlith</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
