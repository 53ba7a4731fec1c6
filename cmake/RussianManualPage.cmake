# Run with cmake -P: makes help2man's page (PAGE) a Russian one (OUTPUT). help2man names its
# sections in English and dates the page by month in English; here the sections get their
# Russian names, the page the commit's date (EPOCH) as 2027-01-02 and its manual's Russian
# name (help2man's options would garble it), and the usage line that
# begins the description becomes the synopsis.
file(READ "${PAGE}" page)
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
string(TIMESTAMP date "%Y-%m-%d" UTC)
string(REGEX REPLACE "\n\\.TH ([^ ]+) \"1\" \"[^\"]*\" (\"[^\"]*\") \"[^\"]*\""
       "\n.TH \\1 \"1\" \"${date}\" \\2 \"Команды пользователя\"" page "${page}")
# The title as man prints it in the header and the footer, without roff's escaped hyphens.
foreach(hyphen 1 2 3)
    string(REGEX REPLACE "(\n\\.TH [^ \\]*)\\\\-" "\\1-" page "${page}")
endforeach()
string(REGEX REPLACE "\n\\.SH DESCRIPTION\nИспользование: ([^ \n]+) ([^\n]*)\n\\.PP\n"
       "\n.SH ОБЗОР\n.B \\1\n\\2\n.SH ОПИСАНИЕ\n" page "${page}")
foreach(heading "NAME;ИМЯ" "DESCRIPTION;ОПИСАНИЕ" "FILES;ФАЙЛЫ" "EXAMPLES;ПРИМЕРЫ" "SEE ALSO;СМОТРИТЕ ТАКЖЕ")
    list(GET heading 0 english)
    list(GET heading 1 russian)
    string(REPLACE "\n.SH ${english}\n" "\n.SH ${russian}\n" page "${page}")
    string(REPLACE "\n.SH \"${english}\"\n" "\n.SH \"${russian}\"\n" page "${page}")
endforeach()
string(REPLACE "\n.SS \"Параметры:\"\n" "\n.SH ПАРАМЕТРЫ\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
