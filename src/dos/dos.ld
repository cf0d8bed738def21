/* A flat .COM image loaded at offset 100h of the PSP's segment. Linked as
   ELF, where ld can drop what nothing uses, then copied out flat. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.startup))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : { *(.init_array .ctors) }
  ASSERT(SIZEOF(.init_array) == 0, "a global object needs a constructor")

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  . = ALIGN(16);
  . += 2048;
  __stack_top = .;
  __paragraphs_needed = (__stack_top + 15) / 16;
  ASSERT(__stack_top <= 0xFFF0, "the program does not fit in one segment")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.debug*) }
}
