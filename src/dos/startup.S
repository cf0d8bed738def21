# Entry of a .COM program: CS = DS = ES = SS = the PSP, IP = 100h.
#undef i386  /* the preprocessor's, not the architecture name */
#include "start_texts.h"
	.code16
	.section .startup, "ax"
	.globl	_start
_start:
	# Up to the 386 test, 8086 instructions only: on an older processor the
	# first 32-bit one would hang the machine before a word was said.
	.arch	i8086
	pushfw
	popw	%bx			# the flags as found
	movw	%bx, %ax
	andw	$0x0FFF, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	andw	$0xF000, %ax
	cmpw	$0xF000, %ax		# an 8086 or 186 sets bits 12 to 15 again
	je	not_a_386
	movw	%bx, %ax
	orw	$0x7000, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	testw	$0x7000, %ax		# a 286 in real mode keeps 12 to 14 clear
	jz	not_a_386
	pushw	%bx
	popfw
	.arch	i386

	movzwl	%sp, %esp		# -m16 code addresses the stack with ESP
	cld
	calll	start_checks		# on DOS's stack; ends the run if it must
	movl	$__stack_top, %esp
	movw	$__bss_start, %di	# DOS does not zero a .COM's memory
	movw	$__bss_end, %cx
	subw	%di, %cx
	xorb	%al, %al
	rep stosb
	calll	program_main		# never returns
1:	hlt
	jmp	1b

	.arch	i8086
not_a_386:
	pushw	%bx
	popfw
	movb	$0x30, %ah		# DOS 1 ends at once, as on a 386
	int	$0x21
	cmpb	$2, %al
	jb	2f
	movw	$no_386, %dx
	movb	$0x09, %ah
	int	$0x21
	movw	$0x4CFF, %ax
	int	$0x21
2:	int	$0x20
no_386:	.ascii	Y2K_NEEDS_A_386, "\r\n$"
	.arch	i386
