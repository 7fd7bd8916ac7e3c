/*
 * Holds the two PowerShell texts the Windows spooler uses: the script that prints a file and the
 * short expression for diagnostics. The script opens the printer, starts a document and a page,
 * sends the whole file in one write, then ends page and document and closes the printer. A failure
 * it detects leaves by throw, which ends a script run with -File with a non-zero exit code;
 * success prints OK and the number of bytes written.
 */
#include "platform/powershell_spooler.h"

namespace zolvo::platform {

// Kept as one literal so the script file is byte-for-byte the same on every job; $P and $F arrive
// as named parameters, so no outside text is ever parsed as script.
const QString& PowerShellSpooler::scriptText()
{
    // The PS delimiter is needed because the script itself contains a parenthesis followed by a
    // quote, which would end a plain raw string. Within the script, the Win32 error is read right
    // after the call it belongs to, since a later call may overwrite it. A failed write is thrown
    // only after the document and printer are closed, so the handle is released first. The fields
    // of DI must keep their order, as winspool reads them by position, and the closing "@ must
    // stay at the start of its line.
    static const QString text = QStringLiteral(R"PS(param(
    [Parameter(Mandatory = $true)][string]$P,
    [Parameter(Mandatory = $true)][string]$F
)
$ErrorActionPreference = 'Stop'

# Lao printer names and messages must survive the trip through the console.
chcp 65001 *> $null
$utf8 = New-Object System.Text.UTF8Encoding $false
$OutputEncoding = $utf8
[Console]::OutputEncoding = $utf8
$PSDefaultParameterValues['*:Encoding'] = 'utf8'

Add-Type -TypeDefinition @"
using System;
using System.Runtime.InteropServices;

[StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
public struct DI
{
    [MarshalAs(UnmanagedType.LPWStr)] public string pDocName;
    [MarshalAs(UnmanagedType.LPWStr)] public string pOutputFile;
    [MarshalAs(UnmanagedType.LPWStr)] public string pDataType;
}

public static class WP
{
    [DllImport("winspool.Drv", EntryPoint = "OpenPrinterW", CharSet = CharSet.Unicode, SetLastError = true)]
    public static extern bool OpenPrinter(string name, out IntPtr handle, IntPtr defaults);

    [DllImport("winspool.Drv", SetLastError = true)]
    public static extern bool ClosePrinter(IntPtr handle);

    [DllImport("winspool.Drv", EntryPoint = "StartDocPrinterW", CharSet = CharSet.Unicode, SetLastError = true)]
    public static extern int StartDocPrinter(IntPtr handle, int level, ref DI info);

    [DllImport("winspool.Drv", SetLastError = true)]
    public static extern bool EndDocPrinter(IntPtr handle);

    [DllImport("winspool.Drv", SetLastError = true)]
    public static extern bool StartPagePrinter(IntPtr handle);

    [DllImport("winspool.Drv", SetLastError = true)]
    public static extern bool EndPagePrinter(IntPtr handle);

    [DllImport("winspool.Drv", SetLastError = true)]
    public static extern bool WritePrinter(IntPtr handle, byte[] bytes, int count, out int written);
}
"@

$h = [IntPtr]::Zero
if (-not [WP]::OpenPrinter($P, [ref]$h, [IntPtr]::Zero)) {
    $e = [Runtime.InteropServices.Marshal]::GetLastWin32Error()
    throw "OpenPrinter failed (Win32 error $e) - printer not found or not ready: $P"
}

$di = New-Object DI
$di.pDocName = 'RawJob'
$di.pOutputFile = $null
$di.pDataType = 'RAW'
$job = [WP]::StartDocPrinter($h, 1, [ref]$di)
if ($job -le 0) {
    $e = [Runtime.InteropServices.Marshal]::GetLastWin32Error()
    [void][WP]::ClosePrinter($h)
    throw "StartDocPrinter failed (Win32 error $e)"
}

[void][WP]::StartPagePrinter($h)
$bytes = [System.IO.File]::ReadAllBytes($F)
$written = 0
$ok = [WP]::WritePrinter($h, $bytes, $bytes.Length, [ref]$written)
$e = [Runtime.InteropServices.Marshal]::GetLastWin32Error()
[void][WP]::EndPagePrinter($h)
[void][WP]::EndDocPrinter($h)
[void][WP]::ClosePrinter($h)

if (-not $ok) {
    throw "WritePrinter failed (Win32 error $e)"
}
Write-Output "OK:$written"
)PS");
    return text;
}

// Starts with a string so that each + joins text: the numeric code page is converted instead of
// added, giving for example "ACP=1252 UI=en-US" followed by the version.
const QString& PowerShellSpooler::probeExpression()
{
    static const QString text = QStringLiteral(
        R"PS("ACP=" + [System.Text.Encoding]::Default.CodePage + " UI=" + (Get-Culture).Name + " PSVer=" + $PSVersionTable.PSVersion.ToString())PS");
    return text;
}

} // namespace zolvo::platform
