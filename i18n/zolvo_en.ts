<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="lo">
<context>
    <name>AdaptiveShell</name>
    <message>
        <source>ໜ້າຫຼັກ</source>
        <translation>Home</translation>
    </message>
</context>
<context>
    <name>BusyButton</name>
    <message>
        <source>ກຳລັງດຳເນີນການ</source>
        <translation>Working…</translation>
    </message>
</context>
<context>
    <name>CartDiscountDialog</name>
    <message>
        <source>ສ່ວນຫຼຸດ</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>ຈຳນວນ (ກີບ)</source>
        <translation>Amount (kip)</translation>
    </message>
    <message>
        <source>ເປີເຊັນ (%)</source>
        <translation>Percent (%)</translation>
    </message>
    <message>
        <source>ເຊັ່ນ: 10</source>
        <translation>e.g. 10</translation>
    </message>
    <message>
        <source>ເຊັ່ນ: 5000</source>
        <translation>e.g. 5000</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ (%)</source>
        <translation>Discount (%)</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ (ກີບ)</source>
        <translation>Discount (kip)</translation>
    </message>
    <message>
        <source>ກີບ</source>
        <translation>kip</translation>
    </message>
    <message>
        <source>ລຶບສ່ວນຫຼຸດ</source>
        <translation>Remove discount</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ຢືນຢັນ</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>CartItemRow</name>
    <message>
        <source>ລົດ </source>
        <translation>Less </translation>
    </message>
    <message>
        <source>ເພີ່ມ </source>
        <translation>More </translation>
    </message>
    <message>
        <source>ໝາຍເຫດ: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>ເພີ່ມໝາຍເຫດ...</source>
        <translation>Add a note…</translation>
    </message>
</context>
<context>
    <name>CartNoteDialog</name>
    <message>
        <source>ໝາຍເຫດ: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>ເຊັ່ນ: ບໍ່ໃສ່ຜັກ, ເຜັດໜ້ອຍ...</source>
        <translation>e.g. no vegetables, less spicy…</translation>
    </message>
    <message>
        <source>ໝາຍເຫດ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>CartPanel</name>
    <message>
        <source>ໂຕະ:</source>
        <translation>Table:</translation>
    </message>
    <message>
        <source> ລາຍການ</source>
        <translation> items</translation>
    </message>
    <message>
        <source>0 ລາຍການ</source>
        <translation>0 items</translation>
    </message>
    <message>
        <source>ສັ່ງແລ້ວ</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source>ເລືອກອາຫານ
ເພື່ອເພີ່ມໃນຕະກ້າ</source>
        <translation>Tap a dish
to add it to the cart</translation>
    </message>
    <message>
        <source>ລວມຍ່ອຍ:</source>
        <translation>Subtotal:</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ:</source>
        <translation>Discount:</translation>
    </message>
    <message>
        <source>ລຶບສ່ວນຫຼຸດ</source>
        <translation>Remove discount</translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>ແກ້ໄຂສ່ວນຫຼຸດ</source>
        <translation>Edit discount</translation>
    </message>
    <message>
        <source>ເພີ່ມສ່ວນຫຼຸດ</source>
        <translation>Add discount</translation>
    </message>
    <message>
        <source>ລ້າງຕະກ້າ</source>
        <translation>Clear cart</translation>
    </message>
    <message>
        <source>ຊຳລະເງິນ</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source>ທ່ານຕ້ອງການລ້າງລາຍການທັງໝົດບໍ?</source>
        <translation>Clear every item from the cart?</translation>
    </message>
    <message>
        <source>ລ້າງ</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>CashMovementDialog</name>
    <message>
        <source>ເອົາເງິນເຂົ້າ</source>
        <translation>Cash in</translation>
    </message>
    <message>
        <source>ເອົາເງິນອອກ</source>
        <translation>Cash out</translation>
    </message>
    <message>
        <source> · ເງິນທີ່ຄວນມີ </source>
        <translation> · drawer should hold </translation>
    </message>
    <message>
        <source>ຈຳນວນເງິນ (ກີບ)</source>
        <translation>Amount (kip)</translation>
    </message>
    <message>
        <source>ເຫດຜົນ</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>ເຊັ່ນ: ເງິນຍ່ອຍ</source>
        <translation>e.g. small change</translation>
    </message>
    <message>
        <source>ເຊັ່ນ: ຊື້ນ້ຳກ້ອນ</source>
        <translation>e.g. bought ice</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>CashierMainScreen</name>
    <message>
        <source>ໂຕະ</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>ລາຍງານ</source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>CashierReportDetailDialog</name>
    <message>
        <source>, ຍົກເລີກ</source>
        <translation>, cancelled</translation>
    </message>
    <message>
        <source>ລວມຍ່ອຍ</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CashierReportScreen</name>
    <message>
        <source>ມື້ນີ້</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>ມື້ວານ</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>7 ມື້</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30 ມື້</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>ກຳນົດ</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>ລາຍງານ</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>ດາວໂຫລດ CSV</source>
        <translation>Download CSV</translation>
    </message>
    <message>
        <source>ລາຍການອໍເດີ</source>
        <translation>Orders list</translation>
    </message>
    <message>
        <source>ລາຍລະອຽດແຕ່ລະລາຍການ</source>
        <translation>Order lines in detail</translation>
    </message>
    <message>
        <source>ລາຍການທີ່ຍົກເລີກ</source>
        <translation>Cancelled items</translation>
    </message>
    <message>
        <source>ໂຫຼດຄືນ</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ອອກຈາກລະບົບ</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source> ລາຍການ</source>
        <translation> items</translation>
    </message>
    <message>
        <source>ຍົກເລີກ </source>
        <translation>Cancelled </translation>
    </message>
    <message>
        <source>ລວມ: </source>
        <translation>Total: </translation>
    </message>
    <message>
        <source>ບໍ່ມີຂໍ້ມູນໃນຊ່ວງນີ້</source>
        <translation>No sales in this period</translation>
    </message>
    <message>
        <source>ພິມໃບບິນຄືນ</source>
        <translation>Reprint receipt</translation>
    </message>
    <message>
        <source>ມີໄຟລ໌ຊື່ນີ້ແລ້ວ</source>
        <translation>A file with this name exists</translation>
    </message>
    <message>
        <source>
ບັນທຶກທັບໄຟລ໌ເດີມບໍ່?</source>
        <translation>
Replace the existing file?</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກທັບ</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>ລາຍການທີ່ຍົກເລີກ (</source>
        <translation>Cancelled items (</translation>
    </message>
    <message>
        <source>ເຫດຜົນ: </source>
        <translation>Reason: </translation>
    </message>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source>ໂດຍ </source>
        <translation>by </translation>
    </message>
    <message>
        <source>ບັນທຶກ CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> ລາຍການ</source>
        <comment>count of paid orders</comment>
        <translation> orders</translation>
    </message>
</context>
<context>
    <name>CashierScreen</name>
    <message>
        <source>ໂຫລດໃໝ່</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ອອກຈາກລະບົບ</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>ອອກຈາກໜ້ານີ້</source>
        <translation>Leave this screen</translation>
    </message>
    <message>
        <source>ລາຍການໃນຕະກ້າຍັງບໍ່ໄດ້ສົ່ງ ຫຼື ຊຳລະ. ອອກ ແລະ ຖິ້ມລາຍການບໍ?</source>
        <translation>The cart has not been sent or paid. Leave and discard it?</translation>
    </message>
    <message>
        <source>ຖິ້ມລາຍການ</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>ທ່ານຕ້ອງການອອກຈາກລະບົບບໍ?</source>
        <translation>Sign out now?</translation>
    </message>
    <message>
        <source>ອອກ</source>
        <translation>Leave</translation>
    </message>
</context>
<context>
    <name>ChangeDialog</name>
    <message>
        <source>ຊຳລະສຳເລັດ</source>
        <translation>Payment done</translation>
    </message>
    <message>
        <source>ເງິນທອນ</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>ຕົກລົງ</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConfirmDeleteDialog</name>
    <message>
        <source>ຢືນຢັນລົບ</source>
        <translation>Confirm delete</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ລົບ</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CsvSaveDialogs</name>
    <message>
        <source>ມີໄຟລ໌ຊື່ນີ້ແລ້ວ</source>
        <translation>A file with this name exists</translation>
    </message>
    <message>
        <source>
ບັນທຶກທັບໄຟລ໌ເດີມບໍ່?</source>
        <translation>
Replace the existing file?</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກທັບ</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>DashboardPage</name>
    <message>
        <source>ຍອດຂາຍມື້ນີ້</source>
        <translation>Today&apos;s sales</translation>
    </message>
    <message>
        <source>ອໍເດີທັງໝົດ</source>
        <translation>All orders</translation>
    </message>
    <message>
        <source>ເມນູຂາຍດີ</source>
        <translation>Best sellers</translation>
    </message>
    <message>
        <source>ອໍເດີລ່າສຸດ</source>
        <translation>Latest orders</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ມີອໍເດີມື້ນີ້</source>
        <translation>No orders yet today</translation>
    </message>
    <message>
        <source>ໜ້ານີ້ຈະໂຫລດໃໝ່ທຸກ 30 ວິນາທີ</source>
        <translation>This page reloads every 30 seconds</translation>
    </message>
</context>
<context>
    <name>DateRangePickerDialog</name>
    <message>
        <source>ມັງກອນ</source>
        <translation>January</translation>
    </message>
    <message>
        <source>ກຸມພາ</source>
        <translation>February</translation>
    </message>
    <message>
        <source>ມີນາ</source>
        <translation>March</translation>
    </message>
    <message>
        <source>ເມສາ</source>
        <translation>April</translation>
    </message>
    <message>
        <source>ພຶດສະພາ</source>
        <translation>May</translation>
    </message>
    <message>
        <source>ມິຖຸນາ</source>
        <translation>June</translation>
    </message>
    <message>
        <source>ກໍລະກົດ</source>
        <translation>July</translation>
    </message>
    <message>
        <source>ສິງຫາ</source>
        <translation>August</translation>
    </message>
    <message>
        <source>ກັນຍາ</source>
        <translation>September</translation>
    </message>
    <message>
        <source>ຕຸລາ</source>
        <translation>October</translation>
    </message>
    <message>
        <source>ພະຈິກ</source>
        <translation>November</translation>
    </message>
    <message>
        <source>ທັນວາ</source>
        <translation>December</translation>
    </message>
    <message>
        <source>ອາ</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>ຈ</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>ອ</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>ພ</source>
        <translation>We</translation>
    </message>
    <message>
        <source>ພຫ</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>ສຸ</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>ສ</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>ເລືອກຊ່ວງວັນທີ</source>
        <translation>Choose dates</translation>
    </message>
    <message>
        <source>ເດືອນກ່ອນ</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>ເດືອນຕໍ່ໄປ</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>ວັນທີ</source>
        <translation>Dates</translation>
    </message>
    <message>
        <source>ມື້ເລີ່ມ: </source>
        <translation>First day: </translation>
    </message>
    <message>
        <source>
ມື້ສຸດທ້າຍ: </source>
        <translation>
Last day: </translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ຕົກລົງ</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ErrorView</name>
    <message>
        <source>ລອງໃຫມ່</source>
        <translation>Try again</translation>
    </message>
</context>
<context>
    <name>FileChooserDialog</name>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ເລືອກ</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>ຂຶ້ນໄປໂຟນເດີເທິງ</source>
        <translation>Up one folder</translation>
    </message>
    <message>
        <source>ບໍ່ມີໄຟລ໌ທີ່ເລືອກໄດ້ໃນໂຟນເດີນີ້</source>
        <translation>No files to choose in this folder</translation>
    </message>
    <message>
        <source>ຊື່ໄຟລ໌</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ປະເພດໄຟລ໌: </source>
        <translation>File type: </translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FirstRunScreen</name>
    <message>
        <source>ຕັ້ງຄ່າການໃຊ້ງານຄັ້ງທຳອິດ</source>
        <translation>First start</translation>
    </message>
    <message>
        <source>ນີ້ແມ່ນການເປີດໃຊ້ໂປຣແກຣມຄັ້ງທຳອິດ. ບັນຊີເຈົ້າຂອງຮ້ານ &quot;owner&quot; ຕ້ອງມີລະຫັດຜ່ານ. </source>
        <translation>This is the first start of the program. The owner account &quot;owner&quot; needs a password. </translation>
    </message>
    <message>
        <source>ກະລຸນາຕັ້ງລະຫັດຜ່ານ (ຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ) ແລະ ພິມຊ້ຳອີກຄັ້ງເພື່ອຢືນຢັນ.</source>
        <translation>Choose one (at least 4 characters) and type it again to confirm.</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານໃໝ່</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>ຢືນຢັນລະຫັດຜ່ານ</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>ບັນທຶກ ແລະ ເລີ່ມໃຊ້ງານ</source>
        <translation>Save and start</translation>
    </message>
</context>
<context>
    <name>FormDialog</name>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ຍົກເລີກການແກ້ໄຂບໍ?</source>
        <translation>Discard your changes?</translation>
    </message>
    <message>
        <source>ສິ່ງທີ່ພິມໄວ້ຈະບໍ່ຖືກບັນທຶກ</source>
        <translation>What you typed will not be saved</translation>
    </message>
    <message>
        <source>ຍົກເລີກການແກ້ໄຂ</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>ແກ້ໄຂຕໍ່</source>
        <translation>Keep editing</translation>
    </message>
</context>
<context>
    <name>IdleLockScreen</name>
    <message>
        <source>ໜ້າຈໍຖືກລັອກ</source>
        <translation>Screen locked</translation>
    </message>
    <message>
        <source>ບໍ່ມີການໃຊ້ງານດົນແລ້ວ ກະລຸນາໃສ່ລະຫັດຜ່ານເພື່ອໃຊ້ຕໍ່ (ວຽກທີ່ຍັງບໍ່ບັນທຶກຍັງຢູ່)</source>
        <translation>No one used the screen for a while. Enter the password to go on (unsaved work is kept).</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານ</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>ເຂົ້າສູ່ລະບົບ</source>
        <translation>Sign in</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>ລະບົບ POS ອອບລາຍ</source>
        <translation>Offline POS</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານ</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>ສະແດງລະຫັດຜ່ານ</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>ເຊື່ອງລະຫັດຜ່ານ</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>ຈື່ການເຂົ້າສູ່ລະບົບ</source>
        <translation>Remember me</translation>
    </message>
    <message>
        <source>ເຂົ້າສູ່ລະບົບ</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>ບັນຊີເລີ່ມຕົ້ນ: owner</source>
        <translation>First account: owner</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>ເປີດໜ້າຮັບອໍເດີບໍ່ໄດ້: ໂປຣແກຣມຕິດຕັ້ງບໍ່ຄົບ ກະລຸນາຕິດຕັ້ງ Zolvo Lite ຄືນໃໝ່</source>
        <translation>The order screen cannot open: the installation is incomplete. Please reinstall Zolvo Lite</translation>
    </message>
</context>
<context>
    <name>MenuGrid</name>
    <message>
        <source>ທັງໝົດ</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ບໍ່ມີລາຍການ</source>
        <translation>No items</translation>
    </message>
</context>
<context>
    <name>MenuItemCard</name>
    <message>
        <source>, ໝົດແລ້ວ</source>
        <translation>, sold out</translation>
    </message>
    <message>
        <source>ໝົດແລ້ວ</source>
        <translation>Sold out</translation>
    </message>
</context>
<context>
    <name>MenuManagementScreen</name>
    <message>
        <source>ໝວດໝູ່</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>ລາຍການ</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>ແກ້ໄຂ</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>ແກ້ໄຂ </source>
        <translation>Edit </translation>
    </message>
    <message>
        <source>ລົບ</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ລົບ </source>
        <translation>Delete </translation>
    </message>
    <message>
        <source>ລົບໝວດ &quot;</source>
        <translation>Delete category &quot;</translation>
    </message>
    <message>
        <source>ເພີ່ມໝວດ</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>ມີຂາຍ</source>
        <translation>On sale</translation>
    </message>
    <message>
        <source>ໝົດແລ້ວ</source>
        <translation>Sold out</translation>
    </message>
    <message>
        <source>ມີຂາຍ: </source>
        <translation>On sale: </translation>
    </message>
    <message>
        <source>ລົບລາຍການ &quot;</source>
        <translation>Delete item &quot;</translation>
    </message>
    <message>
        <source>ເພີ່ມລາຍການ</source>
        <translation>Add item</translation>
    </message>
    <message>
        <source>ເພີ່ມໝວດໝູ່</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>ແກ້ໄຂໝວດໝູ່</source>
        <translation>Edit category</translation>
    </message>
    <message>
        <source>ຊື່ (ລາວ)</source>
        <translation>Name (Lao)</translation>
    </message>
    <message>
        <source>ຊື່ (English / 中文)</source>
        <translation>Name (English / 中文)</translation>
    </message>
    <message>
        <source>ເລືອກຮູບ</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>ຮູບພາບ (PNG, JPG)</source>
        <translation>Pictures (PNG, JPG)</translation>
    </message>
    <message>
        <source>ແກ້ໄຂລາຍການ</source>
        <translation>Edit item</translation>
    </message>
    <message>
        <source>ເພີ່ມຮູບ</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>ລາຄາ (ກີບ)</source>
        <translation>Price (kip)</translation>
    </message>
    <message>
        <source>ໝວດ</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>ພິມໃບສັ່ງໄປຫາ</source>
        <translation>Print ticket at</translation>
    </message>
    <message>
        <source>ຄົວ (Kitchen)</source>
        <translation>Kitchen</translation>
    </message>
    <message>
        <source>ໜ້າຮ້ານ (Counter)</source>
        <translation>Counter</translation>
    </message>
</context>
<context>
    <name>MessageBar</name>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>OrderReviewSheet</name>
    <message>
        <source>ລາຍການທີ່ສັ່ງ</source>
        <translation>Order</translation>
    </message>
    <message>
        <source> ລາຍການ</source>
        <translation> items</translation>
    </message>
    <message>
        <source>ບໍ່ມີລາຍການ</source>
        <translation>No items</translation>
    </message>
    <message>
        <source>ລົດ </source>
        <translation>Less </translation>
    </message>
    <message>
        <source>ເພີ່ມ </source>
        <translation>More </translation>
    </message>
    <message>
        <source>ລວມຍ່ອຍ:</source>
        <translation>Subtotal:</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ:</source>
        <translation>Discount:</translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>ກັບຄືນເພີ່ມອາຫານ</source>
        <translation>Back to add more</translation>
    </message>
</context>
<context>
    <name>OwnerScreen</name>
    <message>
        <source>ພາບລວມ</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>ເມນູ</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>ພະນັກງານ</source>
        <translation>Staff</translation>
    </message>
    <message>
        <source>ໂຕະ</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>ການຕັ້ງຄ່າ</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ປະຫວັດກະ</source>
        <translation>Shift history</translation>
    </message>
    <message>
        <source>ຮັບເງິນ</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>ໂຫລດໃໝ່</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ອອກຈາກລະບົບ</source>
        <translation>Sign out</translation>
    </message>
</context>
<context>
    <name>PaymentDialog</name>
    <message>
        <source>ຊຳລະເງິນ</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source>ຊຳລະເງິນ — </source>
        <translation>Pay — </translation>
    </message>
    <message>
        <source>ລວມຍ່ອຍ:</source>
        <translation>Subtotal:</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ:</source>
        <translation>Discount:</translation>
    </message>
    <message>
        <source>ລວມກ່ອນ VAT:</source>
        <translation>Total before VAT:</translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ວິທີຊຳລະ</source>
        <translation>Payment method</translation>
    </message>
    <message>
        <source>ເງິນທີ່ຮັບ (ກີບ)</source>
        <translation>Cash received (kip)</translation>
    </message>
    <message>
        <source>ພໍດີ </source>
        <translation>Exact </translation>
    </message>
    <message>
        <source>ກີບ</source>
        <translation>kip</translation>
    </message>
    <message>
        <source>ເງິນທອນ:</source>
        <translation>Change:</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ໄດ້ຕັ້ງຄ່າ QR ການຊຳລະ
(ຕັ້ງຄ່າໄດ້ໃນໜ້າຕັ້ງຄ່າຮ້ານ)</source>
        <translation>No payment QR set yet
(set it in the shop settings)</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ຢືນຢັນ</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>ຢືນຢັນ ແລະ ພິມໃບບິນ</source>
        <translation>Confirm and print</translation>
    </message>
</context>
<context>
    <name>SalesConfirmDialog</name>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ScreenHeader</name>
    <message>
        <source>ກັບຄືນ</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>SettingsDatabaseCard</name>
    <message>
        <source>ຖານຂໍ້ມູນຂອງຮ້ານ</source>
        <translation>Shop database</translation>
    </message>
    <message>
        <source>ໃຊ້ເຊີບເວີ: </source>
        <translation>Using the server: </translation>
    </message>
    <message>
        <source>ໃຊ້ໄຟລ໌ໃນເຄື່ອງນີ້: </source>
        <translation>Using the file on this PC: </translation>
    </message>
    <message>
        <source>ທີ່ຢູ່ເຊີບເວີ (postgresql://ຜູ້ໃຊ້@ເຄື່ອງ:5432/ຊື່ຖານຂໍ້ມູນ)</source>
        <translation>Server address (postgresql://user@host:5432/database)</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານຂອງເຊີບເວີ</source>
        <translation>Server password</translation>
    </message>
    <message>
        <source>ລອງເຊື່ອມຕໍ່</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>ໃຊ້ເຊີບເວີນີ້</source>
        <translation>Use this server</translation>
    </message>
    <message>
        <source>ໃຊ້ໄຟລ໌ໃນເຄື່ອງ</source>
        <translation>Use the file on this PC</translation>
    </message>
</context>
<context>
    <name>SettingsFloorCard</name>
    <message>
        <source>ການຍົກເລີກ ແລະ ການຍ້າຍໂຕະ</source>
        <translation>Cancelling and moving tables</translation>
    </message>
    <message>
        <source>ພະນັກງານຍົກເລີກລາຍການທີ່ສົ່ງແລ້ວ ຕ້ອງໃສ່ລະຫັດຜ່ານເຈົ້າຂອງຮ້ານ</source>
        <translation>A cashier needs the owner&apos;s password to cancel a sent item</translation>
    </message>
    <message>
        <source>ພິມໃບແຈ້ງເມື່ອຍ້າຍ ຫຼື ລວມໂຕະ (ເຄື່ອງພິມໜ້າຮ້ານ)</source>
        <translation>Print a note when tables move or merge (counter printer)</translation>
    </message>
</context>
<context>
    <name>SettingsIdleLockCard</name>
    <message>
        <source>ລັອກໜ້າຈໍອັດຕະໂນມັດ</source>
        <translation>Automatic screen lock</translation>
    </message>
    <message>
        <source>ລັອກຫຼັງຈາກບໍ່ໄດ້ໃຊ້ (ນາທີ)</source>
        <translation>Lock after no use (minutes)</translation>
    </message>
    <message>
        <source>ບໍ່ລັອກ</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>5 ນາທີ</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>10 ນາທີ</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>15 ນາທີ</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>30 ນາທີ</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>60 ນາທີ</source>
        <translation>60 minutes</translation>
    </message>
    <message>
        <source>ໜ້າຈໍຂອງເຈົ້າຂອງຮ້ານຈະລັອກ ແລະ ຖາມລະຫັດຜ່ານ; ວຽກທີ່ຍັງບໍ່ໄດ້ບັນທຶກຍັງຢູ່ຫຼັງຈາກເຂົ້າສູ່ລະບົບຄືນ</source>
        <translation>The owner&apos;s screen locks and asks for the password; unsaved work is still there after signing in again</translation>
    </message>
</context>
<context>
    <name>SettingsLanCard</name>
    <message>
        <source>ໂທລະສັບພະນັກງານ ແລະ ຈໍຄົວ</source>
        <translation>Waiter phones and kitchen screen</translation>
    </message>
    <message>
        <source>ເປີດໜ້າເວັບໃນຮ້ານ</source>
        <translation>Serve the shop web page</translation>
    </message>
    <message>
        <source>ພອດ</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>ໂທລະສັບເປີດ: </source>
        <translation>Phones open: </translation>
    </message>
    <message>
        <source>ໃບສັ່ງອາຫານຂອງຄົວ</source>
        <translation>Kitchen tickets</translation>
    </message>
    <message>
        <source>ພິມ</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>ສະແດງຢູ່ຈໍຄົວ</source>
        <translation>Kitchen screen</translation>
    </message>
    <message>
        <source>ພິມ ແລະ ສະແດງ</source>
        <translation>Print and show</translation>
    </message>
    <message>
        <source>ຊື່ອຸປະກອນ</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>ເພີ່ມໂທລະສັບພະນັກງານ</source>
        <translation>Add waiter phone</translation>
    </message>
    <message>
        <source>ໂທລະສັບ</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>ເພີ່ມຈໍຄົວ</source>
        <translation>Add kitchen screen</translation>
    </message>
    <message>
        <source>ຈໍຄົວ</source>
        <translation>Kitchen screen</translation>
    </message>
    <message>
        <source>ສະແກນດ້ວຍ </source>
        <translation>Scan with </translation>
    </message>
    <message>
        <source> ຫຼື ໃສ່ລະຫັດ</source>
        <translation> or enter the code</translation>
    </message>
    <message>
        <source>ໃຊ້ໄດ້ຄັ້ງດຽວ ພາຍໃນ 5 ນາທີ</source>
        <translation>Works once, within 5 minutes</translation>
    </message>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ປິດລະຫັດຈັບຄູ່</source>
        <translation>Close pairing code</translation>
    </message>
    <message>
        <source>ອຸປະກອນ</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ມີອຸປະກອນ</source>
        <translation>No devices yet</translation>
    </message>
    <message>
        <source>ຄົວ</source>
        <translation>Kitchen</translation>
    </message>
    <message>
        <source>ພະນັກງານ</source>
        <translation>Staff</translation>
    </message>
    <message>
        <source>ຖອນສິດແລ້ວ</source>
        <translation>Revoked</translation>
    </message>
    <message>
        <source>ຖອນສິດ</source>
        <translation>Revoke</translation>
    </message>
    <message>
        <source>ຖອນສິດ </source>
        <translation>Revoke </translation>
    </message>
    <message>
        <source>PIN ຂອງພະນັກງານ (ຕົວເລກ 4 ຫາ 8 ໂຕ)</source>
        <translation>Staff PINs (4 to 8 digits)</translation>
    </message>
    <message>
        <source> · ມີ PIN ແລ້ວ</source>
        <translation> · PIN set</translation>
    </message>
    <message>
        <source>PIN ຂອງ </source>
        <translation>PIN of </translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ບັນທຶກ PIN ຂອງ </source>
        <translation>Save PIN of </translation>
    </message>
</context>
<context>
    <name>SettingsLanguageCard</name>
    <message>
        <source>ພາສາຂອງໜ້າຈໍ</source>
        <translation>Screen language</translation>
    </message>
    <message>
        <source>ໃບບິນ, ໃບສັ່ງຄົວ ແລະ ລາຍງານທີ່ພິມອອກ ຍັງເປັນພາສາລາວ</source>
        <translation>Receipts, kitchen tickets and printed reports stay in Lao</translation>
    </message>
</context>
<context>
    <name>SettingsPrinterCard</name>
    <message>
        <source>ການພິມ</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>ເຄື່ອງພິມໃບບິນ (ໜ້າຮ້ານ)</source>
        <translation>Receipt printer (counter)</translation>
    </message>
    <message>
        <source>ບໍ່ພົບເຄື່ອງພິມ</source>
        <translation>No printer found</translation>
    </message>
    <message>
        <source>ກະລຸນາຕິດຕັ້ງ Driver ຂອງເຄື່ອງພິມກ່ອນ (ເຊື່ອມ USB ກໍ່ຕ້ອງຕິດຕັ້ງ) ແລະ ປິດ-ເປີດການຕັ້ງຄ່າອີກຄັ້ງ</source>
        <translation>Install the printer driver first (USB printers need one too), then close and open the settings again</translation>
    </message>
    <message>
        <source>ເລືອກເຄື່ອງພິມ</source>
        <translation>Choose printer</translation>
    </message>
    <message>
        <source>ໃຊ້ເຄື່ອງພິມຄົວແຍກ (ESC/POS over TCP/IP)</source>
        <translation>Separate kitchen printer (ESC/POS over TCP/IP)</translation>
    </message>
    <message>
        <source>ທົດສອບການເຊື່ອມຕໍ່</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>ມາດຕະຖານ DL-801P ເຄືອຂ່າຍ: port 9100</source>
        <translation>DL-801P network default: port 9100</translation>
    </message>
    <message>
        <source>ໂປຣໂຕຄໍ</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>ESC/POS (ເຄື່ອງພິມຄວາມຮ້ອນທົ່ວໄປ)</source>
        <translation>ESC/POS (most thermal printers)</translation>
    </message>
    <message>
        <source>DELI / DL-80 / Xprinter → ໃຊ້ອັນນີ້</source>
        <translation>DELI / DL-80 / Xprinter → use this</translation>
    </message>
    <message>
        <source>TSPL (ເຄື່ອງພິມປ້າຍ)</source>
        <translation>TSPL (label printers)</translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ທົດສອບພິມ</source>
        <translation>Test print</translation>
    </message>
</context>
<context>
    <name>SettingsReceiptPreviewCard</name>
    <message>
        <source>ຕົວຢ່າງໃບບິນ</source>
        <translation>Receipt preview</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>ເລືອກຮູບໂລໂກ້</source>
        <translation>Choose logo picture</translation>
    </message>
    <message>
        <source>ເລືອກຮູບ QR ຄົງທີ່</source>
        <translation>Choose fixed QR picture</translation>
    </message>
    <message>
        <source>ຮູບພາບ (PNG, JPG)</source>
        <translation>Pictures (PNG, JPG)</translation>
    </message>
    <message>
        <source>ຂໍ້ມູນຮ້ານ</source>
        <translation>Shop details</translation>
    </message>
    <message>
        <source>ຊື່ຮ້ານ</source>
        <translation>Shop name</translation>
    </message>
    <message>
        <source>ໂທ</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>ທີ່ຢູ່</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>ຂໍ້ຄວາມທ້າຍບິນ (ຕົວເລືອກ)</source>
        <translation>Receipt footer (optional)</translation>
    </message>
    <message>
        <source>ເປີດ VAT 10%</source>
        <translation>Add VAT 10%</translation>
    </message>
    <message>
        <source>ບັນທຶກຂໍ້ມູນຮ້ານ</source>
        <translation>Save shop details</translation>
    </message>
    <message>
        <source>ໂລໂກ້ + ຮູບ QR ການຊຳລະ</source>
        <translation>Logo + payment QR</translation>
    </message>
    <message>
        <source>ໂລໂກ້</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>QR ຄົງທີ່</source>
        <translation>Fixed QR</translation>
    </message>
    <message>
        <source>ອັດຕາແລກປ່ຽນ</source>
        <translation>Exchange rates</translation>
    </message>
    <message>
        <source>1 USD = … ກີບ</source>
        <translation>1 USD = … kip</translation>
    </message>
    <message>
        <source>1 THB = … ກີບ</source>
        <translation>1 THB = … kip</translation>
    </message>
    <message>
        <source>ຕື່ມ 0 ຫຼື ປ່ອຍຫວ່າງ → ບໍ່ສະແດງໃນໃບບິນ</source>
        <translation>0 or empty → not shown on receipts</translation>
    </message>
    <message>
        <source>ບັນທຶກອັດຕາແລກປ່ຽນ</source>
        <translation>Save exchange rates</translation>
    </message>
</context>
<context>
    <name>ShiftButton</name>
    <message>
        <source>ກະ</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ໄດ້ເປີດກະ</source>
        <translation>No shift open</translation>
    </message>
    <message>
        <source>ເປີດກະ</source>
        <translation>Open shift</translation>
    </message>
    <message>
        <source>ເອົາເງິນເຂົ້າ</source>
        <translation>Cash in</translation>
    </message>
    <message>
        <source>ເອົາເງິນອອກ</source>
        <translation>Cash out</translation>
    </message>
    <message>
        <source>ລາຍງານ X</source>
        <translation>X report</translation>
    </message>
    <message>
        <source>ປິດກະ</source>
        <translation>Close shift</translation>
    </message>
</context>
<context>
    <name>ShiftFigures</name>
    <message>
        <source>ຍອດຮັບຕາມວິທີຊຳລະ</source>
        <translation>Taken by payment method</translation>
    </message>
    <message>
        <source>ວິທີ</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>ຄວນມີ</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>ຄັ້ງ</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>ນັບໄດ້</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>ສ່ວນຕ່າງ</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>ຍອດ</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>ລວມ</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ເງິນສົດໃນລິ້ນຊັກ</source>
        <translation>Cash in the drawer</translation>
    </message>
    <message>
        <source>ເງິນທີ່ຄວນມີ</source>
        <translation>Expected cash</translation>
    </message>
    <message>
        <source>ເງິນທີ່ນັບໄດ້</source>
        <translation>Counted cash</translation>
    </message>
</context>
<context>
    <name>ShiftHistoryPage</name>
    <message>
        <source>ມື້ນີ້</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>7 ມື້</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30 ມື້</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>ສ່ວນຕ່າງລວມ: </source>
        <translation>Total difference: </translation>
    </message>
    <message>
        <source>ໂຫລດໃໝ່</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ບັນທຶກ CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>ບໍ່ມີກະໃນຊ່ວງນີ້</source>
        <translation>No shifts in this period</translation>
    </message>
    <message>
        <source>ເປີດຢູ່</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>ເງິນເລີ່ມຕົ້ນ</source>
        <translation>Starting cash</translation>
    </message>
    <message>
        <source>ເງິນທີ່ຄວນມີ</source>
        <translation>Expected cash</translation>
    </message>
    <message>
        <source>ເງິນທີ່ນັບໄດ້</source>
        <translation>Counted cash</translation>
    </message>
    <message>
        <source>ສ່ວນຕ່າງ</source>
        <translation>Difference</translation>
    </message>
</context>
<context>
    <name>ShiftOpenDialog</name>
    <message>
        <source>ເປີດກະ</source>
        <translation>Open shift</translation>
    </message>
    <message>
        <source>ກະລຸນານັບເງິນໃນລິ້ນຊັກກ່ອນເລີ່ມຂາຍ</source>
        <translation>Count the cash in the drawer before the first sale</translation>
    </message>
    <message>
        <source>ເງິນເລີ່ມຕົ້ນ (ກີບ)</source>
        <translation>Starting cash (kip)</translation>
    </message>
    <message>
        <source>ໃສ່ 0 ຖ້າບໍ່ມີເງິນໃນລິ້ນຊັກ</source>
        <translation>Enter 0 if the drawer is empty</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ShiftReportDialog</name>
    <message>
        <source>ລາຍງານ X</source>
        <translation>X report</translation>
    </message>
    <message>
        <source>ລາຍງານ Z — ປິດກະແລ້ວ</source>
        <translation>Z report — shift closed</translation>
    </message>
    <message>
        <source>ປິດກະ</source>
        <translation>Close shift</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ໄດ້ເປີດກະ</source>
        <translation>No shift open</translation>
    </message>
    <message>
        <source>ເງິນທີ່ນັບໄດ້ໃນລິ້ນຊັກ (ກີບ)</source>
        <translation>Cash counted in the drawer (kip)</translation>
    </message>
    <message>
        <source>ເງິນທີ່ນັບໄດ້ (ກີບ)</source>
        <translation>Counted cash (kip)</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ຕົກລົງ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ພິມອີກຄັ້ງ</source>
        <translation>Print again</translation>
    </message>
    <message>
        <source>ພິມ</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>ປິດກະ ແລະ ພິມລາຍງານ Z</source>
        <translation>Close shift and print Z report</translation>
    </message>
</context>
<context>
    <name>SplitBillDialog</name>
    <message>
        <source>ແບ່ງບິນ — ໂຕະ </source>
        <translation>Split bill — table </translation>
    </message>
    <message>
        <source>ເລືອກລາຍການ</source>
        <translation>Pick items</translation>
    </message>
    <message>
        <source>ແບ່ງເທົ່າກັນ</source>
        <translation>Share equally</translation>
    </message>
    <message>
        <source>ມີຄົນຈ່າຍສ່ວນແບ່ງແລ້ວ: ກະລຸນາແບ່ງເທົ່າກັນສ່ວນທີ່ເຫຼືອ</source>
        <translation>Shares were already paid: share the rest equally</translation>
    </message>
    <message>
        <source>ຫຼຸດ </source>
        <translation>Less </translation>
    </message>
    <message>
        <source>ເພີ່ມ </source>
        <translation>More </translation>
    </message>
    <message>
        <source>ສ່ວນນີ້ (ກ່ອນ VAT ແລະ ສ່ວນຫຼຸດ)</source>
        <translation>This part (before VAT and discount)</translation>
    </message>
    <message>
        <source>ຊຳລະສ່ວນນີ້</source>
        <translation>Pay this part</translation>
    </message>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source> · ແຍກບິນ</source>
        <translation> · separate bill</translation>
    </message>
    <message>
        <source>ຈຳນວນຄົນ</source>
        <translation>Guests</translation>
    </message>
    <message>
        <source>ຫຼຸດຈຳນວນຄົນ</source>
        <translation>Fewer guests</translation>
    </message>
    <message>
        <source>ເພີ່ມຈຳນວນຄົນ</source>
        <translation>More guests</translation>
    </message>
    <message>
        <source>ສ່ວນທີ່ເຫຼືອ </source>
        <translation>Rest </translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ </source>
        <translation>Total </translation>
    </message>
    <message>
        <source>ສ່ວນທີ </source>
        <translation>Share </translation>
    </message>
    <message>
        <source>ຈ່າຍສ່ວນທີ </source>
        <translation>Pay share </translation>
    </message>
    <message>
        <source>✓ ຈ່າຍແລ້ວ</source>
        <translation>✓ Paid</translation>
    </message>
    <message>
        <source>ຈ່າຍ</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source> · ສ່ວນທີ </source>
        <translation> · share </translation>
    </message>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>StaffScreen</name>
    <message>
        <source>(ປິດການນຳໃຊ້)</source>
        <translation>(disabled)</translation>
    </message>
    <message>
        <source>ຕົວເລືອກ</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>ຕົວເລືອກ </source>
        <translation>Options </translation>
    </message>
    <message>
        <source>ແກ້ໄຂ</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>ປ່ຽນລະຫັດຜ່ານ</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>ປິດການນຳໃຊ້</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>ເປີດໃຊ້</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>ເພີ່ມພະນັກງານ</source>
        <translation>Add staff</translation>
    </message>
    <message>
        <source>ແກ້ໄຂພະນັກງານ</source>
        <translation>Edit staff</translation>
    </message>
    <message>
        <source>ຊື່ (ສະແດງ)</source>
        <translation>Name (shown)</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>ບໍ່ສາມາດປ່ຽນໄດ້</source>
        <translation>Cannot be changed</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານ</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>ບົດບາດ</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>ເຈົ້າຂອງ (owner)</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>ພະນັກງານຮັບເງິນ (cashier)</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>ປ່ຽນລະຫັດຜ່ານ — </source>
        <translation>Change password — </translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານໃໝ່</source>
        <translation>New password</translation>
    </message>
</context>
<context>
    <name>SubmitOrderButton</name>
    <message>
        <source>ກຳລັງສ່ົງ...</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>ສ່ົງໄປຄົວ</source>
        <translation>Send to kitchen</translation>
    </message>
</context>
<context>
    <name>TableCard</name>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source>ວ່າງ</source>
        <translation>Free</translation>
    </message>
</context>
<context>
    <name>TableManagementScreen</name>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source> (ປິດ)</source>
        <translation> (off)</translation>
    </message>
    <message>
        <source>(ປິດ)</source>
        <translation>(off)</translation>
    </message>
    <message>
        <source>ເພີ່ມໂຕະ</source>
        <translation>Add table</translation>
    </message>
    <message>
        <source>ແກ້ໄຂໂຕະ</source>
        <translation>Edit table</translation>
    </message>
    <message>
        <source>ເລກໂຕະ (ບໍ່ຊ້ຳ)</source>
        <translation>Table number (unique)</translation>
    </message>
    <message>
        <source>ປ້າຍ (ຕົວເລືອກ)</source>
        <translation>Label (optional)</translation>
    </message>
    <message>
        <source>ເປີດໃຊ້ງານ</source>
        <translation>In use</translation>
    </message>
    <message>
        <source>ລົບ</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ບັນທຶກ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ລົບໂຕະ </source>
        <translation>Delete table </translation>
    </message>
</context>
<context>
    <name>TableNumberSelector</name>
    <message>
        <source>ບໍ່ມີໂຕະ</source>
        <translation>No tables</translation>
    </message>
    <message>
        <source>ໂຕະ: </source>
        <translation>Table: </translation>
    </message>
</context>
<context>
    <name>TableOrderDialog</name>
    <message>
        <source>ພ້ອມແລ້ວ</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>ຍົກເລີກ </source>
        <translation>Cancelled </translation>
    </message>
    <message>
        <source> ບໍ? ນີ້ແມ່ນລາຍການສຸດທ້າຍ: ອໍເດີຂອງໂຕະນີ້ຈະຖືກຍົກເລີກທັງໝົດ.</source>
        <translation>? It is the last item: this table&apos;s whole order will be cancelled.</translation>
    </message>
    <message>
        <source> ອອກຈາກອໍເດີທີ່ສົ່ງແລ້ວບໍ?</source>
        <translation> from the sent order?</translation>
    </message>
    <message>
        <source>ບໍ່ມີລາຍການ</source>
        <translation>No items</translation>
    </message>
    <message>
        <source>ຈ່າຍແລ້ວ (ແບ່ງຈ່າຍ)</source>
        <translation>Paid (shares)</translation>
    </message>
    <message>
        <source>ເຫຼືອຈ່າຍ</source>
        <translation>Left to pay</translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)</source>
        <translation>Print bill (unpaid)</translation>
    </message>
    <message>
        <source>ແບ່ງບິນ</source>
        <translation>Split bill</translation>
    </message>
    <message>
        <source>ຊຳລະສ່ວນທີ່ເຫຼືອ</source>
        <translation>Pay the rest</translation>
    </message>
    <message>
        <source>ຊຳລະເງິນ</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source>ຍ້າຍ / ລວມໂຕະ</source>
        <translation>Move / merge</translation>
    </message>
    <message>
        <source>ເພີ່ມລາຍການ</source>
        <translation>Add item</translation>
    </message>
    <message>
        <source>ປິດ</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source>: ຍ້າຍ ຫຼື ລວມ</source>
        <translation>: move or merge</translation>
    </message>
    <message>
        <source>ຍ້າຍໄປໂຕະວ່າງ</source>
        <translation>Move to a free table</translation>
    </message>
    <message>
        <source>ບໍ່ມີໂຕະວ່າງ</source>
        <translation>No free table</translation>
    </message>
    <message>
        <source>ລວມໂຕະອື່ນເຂົ້າມາໂຕະນີ້</source>
        <translation>Merge another table into this one</translation>
    </message>
    <message>
        <source>ບໍ່ມີໂຕະອື່ນທີ່ມີອໍເດີ</source>
        <translation>No other table has orders</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ຍົກເລີກລາຍການ</source>
        <translation>Cancel item</translation>
    </message>
    <message>
        <source>ເຫດຜົນ</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>ຫຼື ພິມເຫດຜົນອື່ນ...</source>
        <translation>or type another reason…</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານເຈົ້າຂອງຮ້ານ</source>
        <translation>Owner&apos;s password</translation>
    </message>
    <message>
        <source>ເຈົ້າຂອງຮ້ານໃສ່ລະຫັດເພື່ອອະນຸມັດ</source>
        <translation>The owner enters the password to approve</translation>
    </message>
</context>
<context>
    <name>TableOverviewScreen</name>
    <message>
        <source>ຮັບເງິນ (Walk-in)</source>
        <translation>Walk-in sale</translation>
    </message>
    <message>
        <source>ຮັບເງິນ</source>
        <translation>Walk-in</translation>
    </message>
    <message>
        <source>ໂຫລດໃໝ່</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>ອອກຈາກລະບົບ</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ມີໂຕະ.
ກະລຸນາສ້າງໂຕະໃນໜ້າ &quot;ຈັດການໂຕະ&quot; ຂອງເຈົ້າຂອງ.</source>
        <translation>No tables yet.
The owner creates them on the &quot;Tables&quot; page.</translation>
    </message>
    <message>
        <source>ໂຕະ</source>
        <translation>Tables</translation>
    </message>
</context>
<context>
    <name>WaitingScreen</name>
    <message>
        <source>ລະບົບ POS ຮ້ານອາຫານ</source>
        <translation>Restaurant POS</translation>
    </message>
</context>
<context>
    <name>zolvo::AppContext</name>
    <message>
        <source>ອອກຈາກລະບົບແລ້ວ ແຕ່ບັນທຶກບໍ່ໄດ້: ເປີດໂປຣແກຣມຄັ້ງໜ້າອາດຈະເຂົ້າສູ່ລະບົບອັດຕະໂນມັດ</source>
        <translation>Signed out, but it could not be stored: the next start may sign in automatically</translation>
    </message>
    <message>
        <source>ຂາດການເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນ: ກຳລັງລອງເຊື່ອມຕໍ່ໃໝ່, ການຂາຍທີ່ບໍ່ສຳເລັດໃຫ້ກົດລອງໃໝ່</source>
        <translation>Lost the connection to the database server: reconnecting; tap again for any sale that did not go through</translation>
    </message>
    <message>
        <source>ເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນໄດ້ແລ້ວ</source>
        <translation>Connected to the database server again</translation>
    </message>
</context>
<context>
    <name>zolvo::AppStartup</name>
    <message>
        <source>ສຳຮອງຂໍ້ມູນບໍ່ສຳເລັດ: </source>
        <translation>Backup failed: </translation>
    </message>
</context>
<context>
    <name>zolvo::CashierReportViewModel</name>
    <message>
        <source>✓ ບັນທຶກໄປ: </source>
        <translation>✓ Saved to: </translation>
    </message>
</context>
<context>
    <name>zolvo::CashierScreenViewModel</name>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source> — ເພີ່ມລາຍການ</source>
        <translation> — add items</translation>
    </message>
    <message>
        <source>✓ ສ່ົງ order ໄປຄົວ/ໜ້າຮ້ານແລ້ວ</source>
        <translation>✓ Order sent to kitchen/counter</translation>
    </message>
    <message>
        <source>⚠ Order ບັນທຶກສຳເລັດ ແຕ່ພິມບໍ່ໄດ້ — </source>
        <translation>⚠ Order stored but not printed — </translation>
    </message>
    <message>
        <source>ກັບບ້ານ</source>
        <translation>To go</translation>
    </message>
</context>
<context>
    <name>zolvo::Core</name>
    <message>
        <source>ໜ້າຮ້ານ</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>ຄົວ</source>
        <translation>Kitchen</translation>
    </message>
    <message>
        <source>ໃບບິນ</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>ສ່ວນທີ %1/%2</source>
        <translation>Share %1/%2</translation>
    </message>
    <message>
        <source>ອໍເດີນີ້ຖືກຊຳລະ ຫຼື ຍົກເລີກໄປແລ້ວ</source>
        <translation>This order was already paid or cancelled</translation>
    </message>
    <message>
        <source>ລາຍການໃນກະຕ່າປ່ຽນໄປ ກະລຸນາລອງໃໝ່</source>
        <translation>The cart changed: please try again</translation>
    </message>
    <message>
        <source>ເງິນສົດ</source>
        <translation>Cash</translation>
    </message>
    <message>
        <source>ໂອນທະນາຄານ</source>
        <translation>Bank transfer</translation>
    </message>
    <message>
        <source>ລາຍງານ Z</source>
        <translation>Z report</translation>
    </message>
    <message>
        <source>ລາຍງານ X</source>
        <translation>X report</translation>
    </message>
    <message>
        <source>ເງິນເລີ່ມຕົ້ນ</source>
        <translation>Starting cash</translation>
    </message>
    <message>
        <source>ເງິນສົດທີ່ຮັບ</source>
        <translation>Cash received</translation>
    </message>
    <message>
        <source>ເງິນທອນ</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>ເອົາເງິນເຂົ້າ</source>
        <translation>Cash in</translation>
    </message>
    <message>
        <source>ເອົາເງິນອອກ</source>
        <translation>Cash out</translation>
    </message>
    <message>
        <source>ເງິນທີ່ຄວນມີ</source>
        <translation>Expected cash</translation>
    </message>
    <message>
        <source>ເງິນທີ່ນັບໄດ້</source>
        <translation>Counted cash</translation>
    </message>
    <message>
        <source>ສ່ວນຕ່າງ</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້ ຫລື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ</source>
        <translation>Wrong username or password</translation>
    </message>
    <message>
        <source>ຂໍ້ຜິດພາດຖານຂໍ້ມູນ</source>
        <translation>Database error</translation>
    </message>
    <message>
        <source>ການເຂົ້າສູ່ລະບົບລົ້ມເຫລວ</source>
        <translation>Sign-in failed</translation>
    </message>
    <message>
        <source>ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: </source>
        <translation>File not saved: </translation>
    </message>
    <message>
        <source>ບັນທຶກ CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>ລາຄາ</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>ຊື່</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ໝາຍເຫດ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>ຊື່ພາສາລາວ</source>
        <translation>Lao name</translation>
    </message>
    <message>
        <source>ສ່ວນຫຼຸດ</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>ຈຳນວນເງິນຕ້ອງຫຼາຍກວ່າ 0</source>
        <translation>The amount must be more than 0</translation>
    </message>
    <message>
        <source>ກະລຸນາເລືອກລາຍການທີ່ຈະແຍກ</source>
        <translation>Pick the items to split off</translation>
    </message>
    <message>
        <source>ລາຍການນີ້ຖືກຊຳລະ ຫຼື ຍົກເລີກໄປແລ້ວ ກະລຸນາໂຫລດໃໝ່</source>
        <translation>This item was already paid or cancelled: please reload</translation>
    </message>
    <message>
        <source>ແຍກບິນໄດ້ສະເພາະລາຍການຂອງໂຕະດຽວກັນ</source>
        <translation>Only items of the same table can be split off</translation>
    </message>
    <message>
        <source>ລາຍການດຽວກັນຖືກເລືອກສອງເທື່ອ</source>
        <translation>The same item was picked twice</translation>
    </message>
    <message>
        <source>ບິນນີ້ມີຄົນຈ່າຍສ່ວນແບ່ງແລ້ວ ກະລຸນາຈ່າຍສ່ວນທີ່ເຫຼືອຕາມການແບ່ງເທົ່າກັນ</source>
        <translation>Shares of this bill were paid: pay the rest in equal shares</translation>
    </message>
    <message>
        <source>ເຫດຜົນ</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>ບໍ່ພົບໂຕະນີ້ ກະລຸນາໂຫລດໃໝ່</source>
        <translation>Table not found: please reload</translation>
    </message>
    <message>
        <source>ກະລຸນາເລືອກໂຕະອື່ນ</source>
        <translation>Please choose another table</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ເຫດຜົນທີ່ຍົກເລີກ</source>
        <translation>Please give a reason for cancelling</translation>
    </message>
    <message>
        <source>ຈຳນວນເງິນທີ່ຮັບບໍ່ພຽງພໍ</source>
        <translation>Not enough cash received</translation>
    </message>
    <message>
        <source>✓ ຊຳລະສຳເລັດ</source>
        <translation>✓ Paid</translation>
    </message>
    <message>
        <source>ອ່ານໄຟລ໌ຮູບບໍ່ໄດ້: </source>
        <translation>Cannot read the picture: </translation>
    </message>
    <message>
        <source>ໄຟລ໌ນີ້ບໍ່ແມ່ນຮູບ PNG ຫຼື JPEG</source>
        <translation>This file is not a PNG or JPEG picture</translation>
    </message>
    <message>
        <source>ໄຟລ໌ຮູບໃຫຍ່ເກີນໄປ (ບໍ່ເກີນ 20 MB)</source>
        <translation>The picture file is too big (20 MB at most)</translation>
    </message>
    <message>
        <source>ຮູບໃຫຍ່ເກີນໄປ (ບໍ່ເກີນ 8000 × 8000 ພິກເຊວ)</source>
        <translation>The picture is too big (8000 × 8000 pixels at most)</translation>
    </message>
    <message>
        <source>ພິມໃບບິນສຳເລັດ</source>
        <translation>Receipt printed</translation>
    </message>
    <message>
        <source>ບໍ່ມີລາຍການຄົວ</source>
        <translation>No kitchen items</translation>
    </message>
    <message>
        <source>ພິມໃບສ່ົງຄົວສຳເລັດ</source>
        <translation>Kitchen ticket printed</translation>
    </message>
    <message>
        <source>ພິມໃບສ່ົງຄົວສຳເລັດ (ໃຊ້ເຄື່ອງໜ້າຮ້ານ)</source>
        <translation>Kitchen ticket printed (on the counter printer)</translation>
    </message>
    <message>
        <source>ບໍ່ມີລາຍການໜ້າຮ້ານ</source>
        <translation>No counter items</translation>
    </message>
    <message>
        <source>ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ</source>
        <translation>Counter ticket printed</translation>
    </message>
    <message>
        <source>ພິມໃບແຈ້ງຍ້າຍໂຕະສຳເລັດ</source>
        <translation>Move note printed</translation>
    </message>
    <message>
        <source>ໜ້າຮ້ານ: </source>
        <translation>Counter: </translation>
    </message>
    <message>
        <source>ຄົວ: </source>
        <translation>Kitchen: </translation>
    </message>
    <message>
        <source>ສະແດງຢູ່ຈໍຄົວແລ້ວ</source>
        <translation>Shown on the kitchen screen</translation>
    </message>
    <message>
        <source>ພິມທົດສອບສຳເລັດ</source>
        <translation>Test print done</translation>
    </message>
    <message>
        <source>ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ</source>
        <translation>Choose a printer in the settings first</translation>
    </message>
    <message>
        <source>ເລກໂຕະນີ້ມີແລ້ວ ກະລຸນາໃຊ້ເລກອື່ນ</source>
        <translation>This table number exists: use another one</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້ນີ້ມີແລ້ວ ກະລຸນາໃຊ້ຊື່ອື່ນ</source>
        <translation>This username exists: use another one</translation>
    </message>
    <message>
        <source>ຂໍ້ມູນນີ້ມີແລ້ວ ກະລຸນາໃຊ້ຄ່າອື່ນ</source>
        <translation>This value exists: use another one</translation>
    </message>
    <message>
        <source>ຂໍ້ມູນບໍ່ຄົບ ກະລຸນາກວດຊ່ອງທີ່ຕ້ອງໃສ່</source>
        <translation>Something is missing: check the required fields</translation>
    </message>
    <message>
        <source>ລາຍການນີ້ຍັງຖືກໃຊ້ຢູ່ໃນອໍເດີ ຈຶ່ງລຶບບໍ່ໄດ້ ກະລຸນາປິດໃຊ້ງານແທນ</source>
        <translation>Orders still use this, so it cannot be deleted: disable it instead</translation>
    </message>
    <message>
        <source>ຖານຂໍ້ມູນກຳລັງຫຍຸ້ງ ກະລຸນາລອງໃໝ່ອີກຄັ້ງ</source>
        <translation>The database is busy: please try again</translation>
    </message>
    <message>
        <source>ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເຕັມ ຈຶ່ງບັນທຶກບໍ່ໄດ້ (ລາຍການນີ້ຍັງບໍ່ໄດ້ບັນທຶກ). ກະລຸນາແຈ້ງເຈົ້າຂອງຮ້ານ ໃຫ້ລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກຈາກເຄື່ອງ ແລ້ວລອງໃໝ່</source>
        <translation>The disk of this computer is full, so nothing could be stored (this was not saved). Ask the owner to delete unused files from this computer, then try again</translation>
    </message>
    <message>
        <source>ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເກືອບເຕັມ ຈຶ່ງຮັບການຂາຍໃໝ່ບໍ່ໄດ້ (ການຂາຍທີ່ບັນທຶກແລ້ວຍັງຢູ່ຄົບ). ກະລຸນາແຈ້ງເຈົ້າຂອງຮ້ານ ໃຫ້ລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກຈາກເຄື່ອງ ແລ້ວລອງໃໝ່</source>
        <translation>The disk is nearly full, so no new sale can be taken (the sales already stored are all kept). Ask the owner to delete unused files from this computer, then try again</translation>
    </message>
    <message>
        <source>ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເຫຼືອໜ້ອຍ (ຫວ່າງ %1 MB). ກະລຸນາລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກ ກ່ອນທີ່ການຂາຍຈະບັນທຶກບໍ່ໄດ້</source>
        <translation>The disk is running low (%1 MB free). Delete unused files before sales can no longer be stored</translation>
    </message>
    <message>
        <source>ບັນທຶກລົງເຄື່ອງບໍ່ໄດ້ ກະລຸນາປິດແລ້ວເປີດໂປຣແກຣມຄືນ ຖ້າຍັງບໍ່ໄດ້ ໃຫ້ຕິດຕໍ່ຜູ້ດູແລ</source>
        <translation>Cannot write to this computer: restart the program, and if that does not help, call your support person</translation>
    </message>
    <message>
        <source>ບັນທຶກຮູບບໍ່ໄດ້ ກະລຸນາເລືອກຮູບອື່ນ ຫຼື ກວດເບິ່ງບ່ອນເກັບຂໍ້ມູນ</source>
        <translation>Cannot store the picture: choose another one or check the disk</translation>
    </message>
    <message>
        <source>ສ້າງໂຟນເດີເກັບໄຟລ໌ບໍ່ໄດ້ ກະລຸນາກວດເບິ່ງບ່ອນເກັບຂໍ້ມູນຂອງເຄື່ອງ ແລ້ວລອງໃໝ່</source>
        <translation>Cannot create the folder: check the computer&apos;s disk and try again</translation>
    </message>
    <message>
        <source>ກະລຸນາກວດເບິ່ງໄຟລ໌ ຫຼື ໂຟນເດີ ແລ້ວລອງໃໝ່</source>
        <translation>Check the file or folder and try again</translation>
    </message>
    <message>
        <source>ພິມບໍ່ອອກ ກະລຸນາກວດວ່າເຄື່ອງພິມເປີດຢູ່ ມີເຈ້ຍ ແລະ ຕໍ່ສາຍແລ້ວ ແລ້ວລອງໃໝ່</source>
        <translation>Not printed: check that the printer is on, has paper and is connected, then try again</translation>
    </message>
    <message>
        <source>ເກີດຂໍ້ຜິດພາດ ກະລຸນາລອງໃໝ່ອີກຄັ້ງ</source>
        <translation>Something went wrong: please try again</translation>
    </message>
    <message>
        <source>ແບ່ງຈ່າຍ</source>
        <translation>Split payment</translation>
    </message>
    <message>
        <source>ຈຳນວນຕໍ່ລາຍການບໍ່ເກີນ %1</source>
        <translation>At most %1 of one item</translation>
    </message>
    <message>
        <source>ຈຳນວນທີ່ແຍກຕ້ອງຢູ່ລະຫວ່າງ 1 ຫາ %1</source>
        <translation>The quantity to split off must be 1 to %1</translation>
    </message>
    <message>
        <source>ໂຕະ %1 ບໍ່ມີອໍເດີທີ່ຍັງບໍ່ຊຳລະ</source>
        <translation>Table %1 has no unpaid order</translation>
    </message>
    <message>
        <source>ອໍເດີນີ້ບໍ່ໄດ້ຢູ່ໃນສະຖານະລໍຖ້າ (%1), ຍົກເລີກລາຍການບໍ່ໄດ້</source>
        <translation>This order is not open (%1): its items cannot be cancelled</translation>
    </message>
    <message>
        <source>ລົບໂຕະ %1 ບໍ່ໄດ້: ຍັງມີອໍເດີ %2 ທີ່ລໍຖ້າຊຳລະ</source>
        <translation>Cannot delete table %1: order %2 is still unpaid</translation>
    </message>
    <message>
        <source>ປິດໂຕະ %1 ບໍ່ໄດ້: ຍັງມີອໍເດີ %2 ທີ່ລໍຖ້າຊຳລະ</source>
        <translation>Cannot close table %1: order %2 is still unpaid</translation>
    </message>
    <message>
        <source>%1 ຍາວເກີນໄປ: ບໍ່ເກີນ %2 ຕົວອັກສອນ</source>
        <translation>%1 is too long: %2 characters at most</translation>
    </message>
    <message>
        <source>%1 ຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ %2 ກີບ</source>
        <translation>%1 must be between 0 and %2 kip</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານຍາວເກີນ %1 ຕົວອັກສອນ</source>
        <translation>The password is longer than %1 characters</translation>
    </message>
    <message>
        <source>ພິມ%1 ສຳເລັດ</source>
        <translation>%1 printed</translation>
    </message>
    <message>
        <source>ໂຕະ %1</source>
        <translation>Table %1</translation>
    </message>
    <message>
        <source>ໂດຍ %1</source>
        <translation>by %1</translation>
    </message>
    <message>
        <source>ຈຳນວນເງິນ</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>ມີກະທີ່ເປີດຢູ່ແລ້ວ</source>
        <translation>A shift is already open</translation>
    </message>
    <message>
        <source>ຍັງບໍ່ໄດ້ເປີດກະ</source>
        <translation>No shift open</translation>
    </message>
    <message>
        <source>ກະນີ້ປິດໄປແລ້ວ</source>
        <translation>This shift is already closed</translation>
    </message>
    <message>
        <source>ບໍ່ພົບກະນີ້</source>
        <translation>Shift not found</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ເຫດຜົນ</source>
        <translation>Please give a reason</translation>
    </message>
    <message>
        <source>ເງິນໃນລິ້ນຊັກບໍ່ພໍ</source>
        <translation>Not enough cash in the drawer</translation>
    </message>
    <message>
        <source>ຊື່ຮ້ານ</source>
        <translation>Shop name</translation>
    </message>
    <message>
        <source>ເບີໂທ</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>ທີ່ຢູ່</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>ຂໍ້ຄວາມທ້າຍໃບບິນ</source>
        <translation>Receipt footer</translation>
    </message>
    <message>
        <source>ຊື່ຜູ້ໃຊ້</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>ປິດການນຳໃຊ້ບໍ່ໄດ້: ຕ້ອງມີບັນຊີເຈົ້າຂອງທີ່ເປີດໃຊ້ຢ່າງໜ້ອຍໜຶ່ງບັນຊີ</source>
        <translation>Cannot disable: at least one owner account must stay active</translation>
    </message>
    <message>
        <source>ປ່ຽນບົດບາດບໍ່ໄດ້: ຕ້ອງມີບັນຊີເຈົ້າຂອງທີ່ເປີດໃຊ້ຢ່າງໜ້ອຍໜຶ່ງບັນຊີ</source>
        <translation>Cannot change the role: at least one owner account must stay active</translation>
    </message>
    <message>
        <source>ເລກໂຕະ</source>
        <translation>Table number</translation>
    </message>
    <message>
        <source>ລຶບ %1 ບໍ່ໄດ້</source>
        <translation>Could not delete %1</translation>
    </message>
    <message>
        <source>ບັນທຶກການຕັ້ງຄ່າເຊີບເວີບໍ່ໄດ້: %1</source>
        <translation>Could not save the server setting: %1</translation>
    </message>
    <message>
        <source>ທີ່ຢູ່ເຊີບເວີຕ້ອງເປັນແບບ postgresql://ຜູ້ໃຊ້@ເຄື່ອງ:5432/ຊື່ຖານຂໍ້ມູນ</source>
        <translation>The server address must look like postgresql://user@host:5432/database</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ຊື່ ຫຼື IP ຂອງເຄື່ອງທີ່ມີເຊີບເວີ</source>
        <translation>Enter the name or IP of the PC that runs the server</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ຊື່ຖານຂໍ້ມູນຫຼັງ / (ຕົວຢ່າງ /zolvo)</source>
        <translation>Enter the database name after / (for example /zolvo)</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ຊື່ຜູ້ໃຊ້ຂອງເຊີບເວີກ່ອນ @</source>
        <translation>Enter the server&apos;s user name before @</translation>
    </message>
    <message>
        <source>ຂາດການເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນ ກະລຸນາລໍຖ້າໃຫ້ເຊື່ອມຕໍ່ຄືນ ແລ້ວລອງໃໝ່</source>
        <translation>The link to the database server is lost. Wait until it is back, then try again</translation>
    </message>
</context>
<context>
    <name>zolvo::DashboardOrderModel</name>
    <message>
        <source>ຊຳລະແລ້ວ</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>ກຳລັງເຮັດ</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>ຍົກເລີກ</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source> — ໂຕະ </source>
        <translation> — table </translation>
    </message>
    <message>
        <source>ຜູ້ຮັບເງິນ: </source>
        <translation>Cashier: </translation>
    </message>
    <message>
        <source>ຮັບ order ໂດຍ: </source>
        <translation>Order taken by: </translation>
    </message>
</context>
<context>
    <name>zolvo::DashboardTopItemModel</name>
    <message>
        <source> ຈານ</source>
        <translation> sold</translation>
    </message>
</context>
<context>
    <name>zolvo::DashboardViewModel</name>
    <message>
        <source> ລາຍການ</source>
        <translation> orders</translation>
    </message>
    <message>
        <source>ອັບເດດລ່າສຸດ: </source>
        <translation>Updated: </translation>
    </message>
    <message>
        <source>⚠ ຄ່າຕັ້ງຮ້ານບາງຢ່າງເສຍ (%1): ໃຊ້ຄ່າເລີ່ມຕົ້ນແທນ. ກະລຸນາກວດ ແລະ ບັນທຶກຄ່າຕັ້ງອີກຄັ້ງ</source>
        <translation>⚠ Some shop settings could not be read (%1): defaults are used. Please check and save the settings again</translation>
    </message>
</context>
<context>
    <name>zolvo::DatabaseSettingsViewModel</name>
    <message>
        <source>✓ ບັນທຶກແລ້ວ: ປິດ ແລະ ເປີດໂປຣແກຣມໃໝ່ ເພື່ອໃຊ້ຖານຂໍ້ມູນນີ້</source>
        <translation>✓ Saved: close and reopen the program to use this database</translation>
    </message>
    <message>
        <source>ເປີດໂປຣແກຣມຄັ້ງໜ້າຈະໃຊ້ເຊີບເວີ %1</source>
        <translation>From the next start: the server %1</translation>
    </message>
    <message>
        <source>ເປີດໂປຣແກຣມຄັ້ງໜ້າຈະໃຊ້ໄຟລ໌ໃນເຄື່ອງນີ້</source>
        <translation>From the next start: the file on this PC</translation>
    </message>
    <message>
        <source>ກຳລັງລອງເຊື່ອມຕໍ່…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>✓ ເຊື່ອມຕໍ່ໄດ້: %1</source>
        <translation>✓ Connected: %1</translation>
    </message>
</context>
<context>
    <name>zolvo::FileChooser</name>
    <message>
        <source>ເອກະສານ</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>ຮູບພາບ</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>ດາວໂຫຼດ</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>ເດັສທັອບ</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>ໂຟນເດີຜູ້ໃຊ້</source>
        <translation>Home folder</translation>
    </message>
    <message>
        <source>ໄດຣຟ໌ </source>
        <translation>Drive </translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ຊື່ໄຟລ໌</source>
        <translation>Please enter a file name</translation>
    </message>
    <message>
        <source>ບໍ່ພົບໄຟລ໌ນີ້ ກະລຸນາເລືອກຈາກລາຍການ</source>
        <translation>File not found: choose one from the list</translation>
    </message>
    <message>
        <source>ເລືອກໄດ້ສະເພາະໄຟລ໌ປະເພດ: </source>
        <translation>Only these file types: </translation>
    </message>
    <message>
        <source>ບໍ່ພົບໂຟນເດີນີ້</source>
        <translation>Folder not found</translation>
    </message>
    <message>
        <source>ເປີດໂຟນເດີນີ້ບໍ່ໄດ້: ບໍ່ມີສິດອ່ານ</source>
        <translation>Cannot open this folder: no permission to read</translation>
    </message>
    <message>
        <source>ບັນທຶກໃສ່ໂຟນເດີນີ້ບໍ່ໄດ້: ບໍ່ມີສິດຂຽນ ກະລຸນາເລືອກໂຟນເດີອື່ນ</source>
        <translation>Cannot save in this folder: no permission to write. Choose another folder</translation>
    </message>
</context>
<context>
    <name>zolvo::FirstRunViewModel</name>
    <message>
        <source>ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ</source>
        <translation>The password needs at least 4 characters</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານທັງສອງຊ່ອງບໍ່ກົງກັນ</source>
        <translation>The two passwords do not match</translation>
    </message>
</context>
<context>
    <name>zolvo::FloorRulesViewModel</name>
    <message>
        <source>✓ ບັນທຶກແລ້ວ</source>
        <translation>✓ Saved</translation>
    </message>
</context>
<context>
    <name>zolvo::LanDevicesViewModel</name>
    <message>
        <source>ພອດ %1 ຖືກໃຊ້ຢູ່ ກະລຸນາເລືອກພອດອື່ນ</source>
        <translation>Port %1 is in use: choose another port</translation>
    </message>
    <message>
        <source>ພອດຕ້ອງຢູ່ລະຫວ່າງ 1024 ຫາ 65535</source>
        <translation>The port must be between 1024 and 65535</translation>
    </message>
    <message>
        <source>ກະລຸນາເປີດໜ້າເວັບກ່ອນເພີ່ມອຸປະກອນ</source>
        <translation>Turn on the web page before adding devices</translation>
    </message>
</context>
<context>
    <name>zolvo::MenuManagementItemFormViewModel</name>
    <message>
        <source>ກະລຸນາໃສ່ຊື່ ແລະ ເລືອກໝວດ</source>
        <translation>Enter a name and choose a category</translation>
    </message>
    <message>
        <source>ລາຄາບໍ່ຖືກຕ້ອງ</source>
        <translation>The price is not valid</translation>
    </message>
</context>
<context>
    <name>zolvo::MenuManagementViewModel</name>
    <message>
        <source>ໜ້າຮ້ານ</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>ຄົວ</source>
        <translation>Kitchen</translation>
    </message>
    <message>
        <source>ລົບບໍ່ໄດ້: ກະລຸນາລຶບສິນຄ້າທັງໝົດໃນໝວດກ່ອນ</source>
        <translation>Cannot delete: delete every item in the category first</translation>
    </message>
    <message>
        <source>ກະລຸນາສ້າງໝວດໝູ່ກ່ອນ</source>
        <translation>Create a category first</translation>
    </message>
    <message>
        <source>⚠ ລາຄາບໍ່ຖືກຕ້ອງ, ກະລຸນາແກ້ໄຂ</source>
        <translation>⚠ Invalid price, please fix it</translation>
    </message>
</context>
<context>
    <name>zolvo::MessageCenter</name>
    <message>
        <source>ຍັງບໍ່ໄດ້ເລືອກເຄື່ອງພິມໃບບິນ: ບັນທຶກແລ້ວ ແຕ່ບໍ່ໄດ້ພິມ</source>
        <translation>No receipt printer chosen yet: stored but not printed</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກແລ້ວ</source>
        <translation>✓ Saved</translation>
    </message>
    <message>
        <source>ເລືອກເຄື່ອງພິມ</source>
        <translation>Choose printer</translation>
    </message>
    <message>
        <source>ກະລຸນາບອກເຈົ້າຂອງຮ້ານໃຫ້ເລືອກເຄື່ອງພິມ</source>
        <translation>Please ask the owner to choose a printer</translation>
    </message>
</context>
<context>
    <name>zolvo::PaymentViewModel</name>
    <message>
        <source>ເງິນສົດ</source>
        <translation>Cash</translation>
    </message>
    <message>
        <source>ສະແກນ QR</source>
        <translation>QR scan</translation>
    </message>
    <message>
        <source>ໂອນທະນາຄານ</source>
        <translation>Bank transfer</translation>
    </message>
    <message>
        <source>⚠ ໃບສ່ົງພິມບໍ່ໄດ້ — </source>
        <translation>⚠ Tickets not printed — </translation>
    </message>
    <message>
        <source>⚠ ພິມບໍ່ອອກ — </source>
        <translation>⚠ Not printed — </translation>
    </message>
    <message>
        <source>ລວມທັງໝົດ</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>zolvo::ScreenFormat</name>
    <message>
        <source> ກີບ</source>
        <extracomment>The currency after an amount, with its leading space</extracomment>
        <translation> kip</translation>
    </message>
    <message>
        <source>dd/MM HH:mm</source>
        <extracomment>Date and time pattern (QDateTime::toString): day, month, hours and minutes</extracomment>
        <translation>d MMM HH:mm</translation>
    </message>
    <message>
        <source>HH:mm</source>
        <extracomment>Time of day pattern (QDateTime::toString)</extracomment>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>⚠ ຕົວເລກເສຍ</source>
        <translation>⚠ unreadable number</translation>
    </message>
</context>
<context>
    <name>zolvo::SettingsForm</name>
    <message>
        <source>ປິດ → ສ່ົງໃບສັ່ງຄົວໄປເຄື່ອງດຽວກັບໜ້າຮ້ານ</source>
        <translation>Off → kitchen tickets go to the counter printer</translation>
    </message>
    <message>
        <source>ສ່ົງໃບສັ່ງຄົວໄປ </source>
        <translation>Kitchen tickets go to </translation>
    </message>
    <message>
        <source>(ຍັງບໍ່ໄດ້ຕັ້ງ IP)</source>
        <translation>(no IP set yet)</translation>
    </message>
    <message>
        <source>⚠ ເຄື່ອງພິມ </source>
        <translation>⚠ Printer </translation>
    </message>
    <message>
        <source> ບໍ່ຢູ່ໃນລະບົບແລ້ວ (ອາດຖືກຕິດຕັ້ງໃໝ່ ຫລື ປ່ຽນຊື່) — ກະລຸນາເລືອກໃໝ່ ແລະ ບັນທຶກ</source>
        <translation> is no longer installed (reinstalled or renamed?) — choose it again and save</translation>
    </message>
</context>
<context>
    <name>zolvo::SettingsPrinterViewModel</name>
    <message>
        <source>✓ ບັນທຶກການຕັ້ງຄ່າເຄື່ອງພິມສຳເລັດ</source>
        <translation>✓ Printer settings saved</translation>
    </message>
    <message>
        <source>ກະລຸນາເລືອກເຄື່ອງພິມກ່ອນ</source>
        <translation>Choose a printer first</translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ IP ກ່ອນ</source>
        <translation>Enter the IP first</translation>
    </message>
    <message>
        <source>✓ ເຊື່ອມຕໍ່ສຳເລັດ </source>
        <translation>✓ Connected </translation>
    </message>
    <message>
        <source>✗ ເຊື່ອມຕໍ່ບໍ່ໄດ້ </source>
        <translation>✗ Cannot connect </translation>
    </message>
</context>
<context>
    <name>zolvo::SettingsViewModel</name>
    <message>
        <source>✓ ບັນທຶກສຳເລັດ</source>
        <translation>✓ Saved</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກອັດຕາແລກປ່ຽນສຳເລັດ</source>
        <translation>✓ Exchange rates saved</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກຮູບໂລໂກ້ສຳເລັດ</source>
        <translation>✓ Logo saved</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກຮູບ QR ສຳເລັດ</source>
        <translation>✓ QR picture saved</translation>
    </message>
    <message>
        <source>ບັນທຶກຮູບບໍ່ສຳເລັດ: </source>
        <translation>Picture not saved: </translation>
    </message>
</context>
<context>
    <name>zolvo::ShiftHistoryModel</name>
    <message>
        <source>ກະ #%1</source>
        <translation>Shift #%1</translation>
    </message>
    <message>
        <source>ຍັງເປີດຢູ່</source>
        <translation>still open</translation>
    </message>
</context>
<context>
    <name>zolvo::ShiftHistoryViewModel</name>
    <message>
        <source>✓ ບັນທຶກໄປ: </source>
        <translation>✓ Saved to: </translation>
    </message>
</context>
<context>
    <name>zolvo::ShiftViewModel</name>
    <message>
        <source>ກະ #%1 · ເປີດ %2</source>
        <translation>Shift #%1 · opened %2</translation>
    </message>
    <message>
        <source> · ປິດ </source>
        <translation> · closed </translation>
    </message>
    <message>
        <source> · %1 ບິນ</source>
        <translation> · %1 bills</translation>
    </message>
    <message>
        <source> ພິມບໍ່ອອກ — </source>
        <translation> not printed — </translation>
    </message>
    <message>
        <source>ກະລຸນາໃສ່ຈຳນວນເງິນເປັນຕົວເລກ</source>
        <translation>Enter the amount as a number</translation>
    </message>
    <message>
        <source>✓ ເປີດກະແລ້ວ</source>
        <translation>✓ Shift opened</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກເງິນເຂົ້າແລ້ວ</source>
        <translation>✓ Cash in stored</translation>
    </message>
    <message>
        <source>✓ ບັນທຶກເງິນອອກແລ້ວ</source>
        <translation>✓ Cash out stored</translation>
    </message>
    <message>
        <source>✓ ປິດກະແລ້ວ</source>
        <translation>✓ Shift closed</translation>
    </message>
    <message>
        <source>ປິດກະແລ້ວ ແຕ່ພິມລາຍງານ Z ບໍ່ອອກ — </source>
        <translation>Shift closed, but the Z report did not print — </translation>
    </message>
    <message>
        <source>✓ ບັນທຶກໄປ: </source>
        <translation>✓ Saved to: </translation>
    </message>
</context>
<context>
    <name>zolvo::StaffUserFormViewModel</name>
    <message>
        <source>ກະລຸນາໃສ່ຊື່</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>ໃສ່ username + ລະຫັດຜ່ານ ≥4 ຕົວ</source>
        <translation>Enter a username + a password of ≥4 characters</translation>
    </message>
</context>
<context>
    <name>zolvo::StaffViewModel</name>
    <message>
        <source>ເຈົ້າຂອງ</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>ພະນັກງານຮັບເງິນ</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານສັ້ນເກີນ (≥4 ຕົວ)</source>
        <translation>Password too short (≥4 characters)</translation>
    </message>
    <message>
        <source>✓ ປ່ຽນລະຫັດສຳເລັດ</source>
        <translation>✓ Password changed</translation>
    </message>
</context>
<context>
    <name>zolvo::TableManagementViewModel</name>
    <message>
        <source>ກະລຸນາໃສ່ເລກໂຕະ</source>
        <translation>Please enter a table number</translation>
    </message>
</context>
<context>
    <name>zolvo::TableOrderDialogViewModel</name>
    <message>
        <source>ກະລຸນາເລືອກລາຍການທີ່ຈະແຍກ</source>
        <translation>Pick the items to split off</translation>
    </message>
    <message>
        <source>ໂຕະ </source>
        <translation>Table </translation>
    </message>
    <message>
        <source>  ·  ສັ່ງ %1 ຄັ້ງ</source>
        <translation>  ·  %1 sends</translation>
    </message>
    <message>
        <source>ລູກຄ້າປ່ຽນໃຈ</source>
        <translation>Guest changed their mind</translation>
    </message>
    <message>
        <source>ສັ່ງຜິດ</source>
        <translation>Wrong order</translation>
    </message>
    <message>
        <source>ອາຫານໝົດ</source>
        <translation>Sold out</translation>
    </message>
    <message>
        <source>ລໍຖ້າດົນເກີນໄປ</source>
        <translation>Waited too long</translation>
    </message>
    <message>
        <source>✓ ລວມໂຕະ %1 ເຂົ້າມາແລ້ວ</source>
        <translation>✓ Table %1 merged in</translation>
    </message>
    <message>
        <source>✓ ຍ້າຍໄປໂຕະ %1 ແລ້ວ</source>
        <translation>✓ Moved to table %1</translation>
    </message>
    <message>
        <source> — ໃບແຈ້ງຍ້າຍໂຕະ: </source>
        <translation> — move note: </translation>
    </message>
    <message>
        <source>ລະຫັດຜ່ານເຈົ້າຂອງບໍ່ຖືກຕ້ອງ</source>
        <translation>The owner&apos;s password is wrong</translation>
    </message>
</context>
<context>
    <name>zolvo::TableOverviewCardModel</name>
    <message>
        <source>%1 ລາຍການ</source>
        <translation>%1 items</translation>
    </message>
</context>
<context>
    <name>zolvo::TablePaymentViewModel</name>
    <message>
        <source>ສ່ວນທີ %1 ຈາກ %2 ສ່ວນ</source>
        <translation>Share %1 of %2</translation>
    </message>
    <message>
        <source>ເຫຼືອຈ່າຍ (ຈ່າຍແລ້ວ %1)</source>
        <translation>Left to pay (paid %1)</translation>
    </message>
</context>
<context>
    <name>zolvo::ViewModel</name>
    <message>
        <source>⚠ %1 ລາຍການມີຕົວເລກເສຍໃນຖານຂໍ້ມູນ: ບໍ່ໄດ້ນັບລວມໃນຍອດ</source>
        <translation>⚠ %1 record(s) hold an unreadable number in the database: left out of the totals</translation>
    </message>
</context>
</TS>
