# The INT 21h entry of the DOS imitation, in real mode.
#include "frame.h"
	.code16

# INT 21h. Only the services the imitation changes go to it, on a stack of
# its own in RUNNER's segment; every other one goes on to DOS untouched, on
# the caller's stack, as EXEC and the end of a program need.
	.section .text.imitation_entry, "ax"
	.globl	imitation_entry
imitation_entry:
	cmpb	$0x30, %ah
	je	1f
	cmpb	$0x68, %ah
	je	1f
	cmpb	$0x3C, %ah
	jb	0f
	cmpb	$0x40, %ah		# 3Ch create to 40h write
	jbe	1f
	cmpb	$0x45, %ah		# duplicate
	je	1f
0:	ljmpw	*%cs:imitation_dos

1:	pushw	%bp			# the caller's flags, under IP and CS
	movw	%sp, %bp
	movw	6(%bp), %bp
	movw	%bp, %cs:frame + FRAME_FLAGS
	popw	%bp
	movw	%ax, %cs:frame + FRAME_AX
	movw	%bx, %cs:frame + FRAME_BX
	movw	%cx, %cs:frame + FRAME_CX
	movw	%dx, %cs:frame + FRAME_DX
	movw	%si, %cs:frame + FRAME_SI
	movw	%di, %cs:frame + FRAME_DI
	movw	%bp, %cs:frame + FRAME_BP
	movw	%ds, %cs:frame + FRAME_DS
	movw	%es, %cs:frame + FRAME_ES
	movw	%ss, %cs:caller_ss
	movw	%sp, %cs:caller_sp
	movw	%cs, %ax
	movw	%ax, %ss
	movl	$stack_top, %esp
	movw	%ax, %ds
	movw	%ax, %es
	cld
	movl	$frame, %eax
	calll	imitation_service	# regparm: the frame in EAX
	movw	%cs:caller_ss, %ss	# blocks interrupts for one instruction
	movw	%cs:caller_sp, %sp
	movw	%cs:frame + FRAME_AX, %ax
	movw	%cs:frame + FRAME_BX, %bx
	movw	%cs:frame + FRAME_CX, %cx
	movw	%cs:frame + FRAME_DX, %dx
	movw	%cs:frame + FRAME_SI, %si
	movw	%cs:frame + FRAME_DI, %di
	movw	%cs:frame + FRAME_ES, %es
	movw	%cs:frame + FRAME_DS, %ds
	movw	%cs:frame + FRAME_BP, %bp
	# The carry the service returns, in the flags IRET takes back.
	pushw	%bp
	movw	%sp, %bp
	andw	$0xFFFE, 6(%bp)
	testb	$1, %cs:frame + FRAME_FLAGS
	jz	2f
	orw	$1, 6(%bp)
2:	popw	%bp
	iret

	.section .data.imitation, "aw"
	.globl	imitation_dos
imitation_dos:	.long	0	# DOS's own INT 21h
caller_ss:	.word	0
caller_sp:	.word	0
frame:		.fill	FRAME_SIZE, 1, 0

	.section .bss.imitation_stack, "aw", @nobits
	.balign	16
	.skip	1024
stack_top:
