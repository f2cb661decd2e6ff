// The pinyin table that scripts/make_pinyin_table.py builds, linked in as it is.
// CORVANE_PINYIN_TABLE is its path in the build directory.
asm(".section .rodata\n"
    ".balign 16\n"
    ".global corvane_pinyin_table\n"
    ".hidden corvane_pinyin_table\n"
    "corvane_pinyin_table:\n"
    ".incbin \"" CORVANE_PINYIN_TABLE
    "\"\n"
    ".global corvane_pinyin_table_end\n"
    ".hidden corvane_pinyin_table_end\n"
    "corvane_pinyin_table_end:\n"
    ".previous\n");
