# The INT 21h entry of the DOS imitation, and the far call it makes to DOS
# itself and to the program's INT 24h routine, in real mode.
	.code16

# Frame offsets, as struct Frame in imitation.cpp has them.
	.set	F_AX, 0
	.set	F_BX, 2
	.set	F_CX, 4
	.set	F_DX, 6
	.set	F_SI, 8
	.set	F_DI, 10
	.set	F_BP, 12
	.set	F_DS, 14
	.set	F_ES, 16
	.set	F_FLAGS, 18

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
	movw	%bp, %cs:frame + F_FLAGS
	popw	%bp
	movw	%ax, %cs:frame + F_AX
	movw	%bx, %cs:frame + F_BX
	movw	%cx, %cs:frame + F_CX
	movw	%dx, %cs:frame + F_DX
	movw	%si, %cs:frame + F_SI
	movw	%di, %cs:frame + F_DI
	movw	%bp, %cs:frame + F_BP
	movw	%ds, %cs:frame + F_DS
	movw	%es, %cs:frame + F_ES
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
	movw	%cs:frame + F_AX, %ax
	movw	%cs:frame + F_BX, %bx
	movw	%cs:frame + F_CX, %cx
	movw	%cs:frame + F_DX, %dx
	movw	%cs:frame + F_SI, %si
	movw	%cs:frame + F_DI, %di
	movw	%cs:frame + F_ES, %es
	movw	%cs:frame + F_DS, %ds
	movw	%cs:frame + F_BP, %bp
	# The carry the service returns, in the flags IRET takes back.
	pushw	%bp
	movw	%sp, %bp
	andw	$0xFFFE, 6(%bp)
	testb	$1, %cs:frame + F_FLAGS
	jz	2f
	orw	$1, 6(%bp)
2:	popw	%bp
	iret

# void imitation_call(const FarPointer* routine, Frame* frame)
# Calls routine as INT calls it, with the frame's registers, and puts back
# into the frame what it returned. Called from -mregparm=3 code: routine in
# EAX, frame in EDX, a 32-bit return address.
	.section .text.imitation_call, "ax"
	.globl	imitation_call
imitation_call:
	pushal
	pushw	%ds
	pushw	%es
	movw	%ax, %bx
	movl	(%bx), %eax
	movl	%eax, %cs:routine
	movw	%dx, %cs:called_frame
	movw	%dx, %si
	movw	F_AX(%si), %ax
	movw	F_BX(%si), %bx
	movw	F_CX(%si), %cx
	movw	F_DX(%si), %dx
	movw	F_DI(%si), %di
	movw	F_BP(%si), %bp
	movw	F_ES(%si), %es
	pushw	F_DS(%si)
	movw	F_SI(%si), %si
	popw	%ds
	pushfw				# what INT pushes, so the routine's IRET fits
	lcallw	*%cs:routine
	pushfw
	pushw	%si
	pushw	%ds
	pushw	%cs
	popw	%ds
	movw	%cs:called_frame, %si
	movw	%ax, F_AX(%si)
	movw	%bx, F_BX(%si)
	movw	%cx, F_CX(%si)
	movw	%dx, F_DX(%si)
	movw	%di, F_DI(%si)
	movw	%bp, F_BP(%si)
	movw	%es, F_ES(%si)
	popw	F_DS(%si)
	popw	F_SI(%si)
	popw	F_FLAGS(%si)
	popw	%es
	popw	%ds
	popal
	retl

	.section .data.imitation, "aw"
	.globl	imitation_dos
imitation_dos:	.long	0	# DOS's own INT 21h
routine:	.long	0
called_frame:	.word	0
caller_ss:	.word	0
caller_sp:	.word	0
frame:		.fill	20, 1, 0

	.section .bss.imitation_stack, "aw", @nobits
	.balign	16
	.skip	1024
stack_top:
