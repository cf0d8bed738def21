# call_as_interrupt (frame.h), in real mode.
#include "frame.h"
	.code16

# void call_as_interrupt(const FarPointer* routine, Frame* frame)
# Called from -m16 -mregparm=3 code: routine in EAX, frame in EDX, a
# 32-bit return address.
	.section .text.call_as_interrupt, "ax"
	.globl	call_as_interrupt
call_as_interrupt:
	pushal
	pushw	%ds
	pushw	%es
	# A call made while this one runs puts these back before it returns.
	pushw	%cs:saved_ss
	pushl	%cs:saved_esp
	pushl	%cs:routine
	pushw	%cs:called_frame
	movw	%ax, %bx
	movl	(%bx), %eax
	movl	%eax, %cs:routine
	movw	%dx, %cs:called_frame
	movw	%dx, %si
	movw	FRAME_AX(%si), %ax
	movw	FRAME_BX(%si), %bx
	movw	FRAME_CX(%si), %cx
	movw	FRAME_DX(%si), %dx
	movw	FRAME_DI(%si), %di
	movw	FRAME_BP(%si), %bp
	movw	FRAME_ES(%si), %es
	pushw	FRAME_DS(%si)
	movw	FRAME_SI(%si), %si
	popw	%ds

	# DOS 2 loses SS:SP across EXEC; keep them where it cannot.
	movw	%ss, %cs:saved_ss
	movl	%esp, %cs:saved_esp
	pushfw				# what INT pushes, so the routine's IRET fits
	lcallw	*%cs:routine
	movw	%cs:saved_ss, %ss	# blocks interrupts for one instruction
	movl	%cs:saved_esp, %esp

	pushfw
	pushw	%si
	pushw	%ds
	pushw	%cs
	popw	%ds
	movw	%cs:called_frame, %si
	movw	%ax, FRAME_AX(%si)
	movw	%bx, FRAME_BX(%si)
	movw	%cx, FRAME_CX(%si)
	movw	%dx, FRAME_DX(%si)
	movw	%di, FRAME_DI(%si)
	movw	%bp, FRAME_BP(%si)
	movw	%es, FRAME_ES(%si)
	popw	FRAME_DS(%si)
	popw	FRAME_SI(%si)
	popw	FRAME_FLAGS(%si)

	popw	%cs:called_frame
	popl	%cs:routine
	popl	%cs:saved_esp
	popw	%cs:saved_ss
	popw	%es
	popw	%ds
	popal
	retl

	.section .data.call_as_interrupt, "aw"
routine:	.long	0
saved_esp:	.long	0
saved_ss:	.word	0
called_frame:	.word	0
