// The stripped libvips module (vips_modul.h) as bytes of the executable. The build compiles
// this file without a compiler cache: the bytes come from the assembler, which no cache sees.

asm(R"(
    .section .rodata.kelvohh_vips, "a"
    .balign 64
    .globl kelvohh_vips_anfang
    .hidden kelvohh_vips_anfang
kelvohh_vips_anfang:
    .incbin ")" KELVOHH_VIPS_MODUL R"("
    .globl kelvohh_vips_ende
    .hidden kelvohh_vips_ende
kelvohh_vips_ende:
    .previous
)");
