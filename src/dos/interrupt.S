# call_interrupt and the program's own interrupt routines, in real mode.
	.code16

# void call_interrupt(uint8_t number, Registers* registers)
# Called from -m16 -mregparm=3 code: number in AL, registers in EDX, a
# 32-bit return address.
	.section .text.call_interrupt, "ax"
	.globl	call_interrupt
call_interrupt:
	pushal
	pushw	%ds
	pushw	%es
	movzbw	%al, %bx		# number
	movl	%edx, %esi		# registers
	movw	%si, %cs:registers

	# The vector, from the interrupt table at 0000:0000.
	shlw	$2, %bx
	xorw	%ax, %ax
	movw	%ax, %es
	movl	%es:(%bx), %eax
	movl	%eax, %cs:vector

	# Segment fields of 0 stand for the program's own segment.
	movw	14(%si), %ax
	testw	%ax, %ax
	jnz	1f
	movw	%ds, %ax
1:	pushw	%ax
	movw	12(%si), %ax
	testw	%ax, %ax
	jnz	2f
	movw	%ds, %ax
2:	movw	%ax, %es
	movw	0(%si), %ax
	movw	2(%si), %bx
	movw	4(%si), %cx
	movw	6(%si), %dx
	movw	10(%si), %di
	movw	8(%si), %si
	popw	%ds

	# DOS 2 loses SS:SP across EXEC; keep them where it cannot.
	movw	%ss, %cs:saved_ss
	movl	%esp, %cs:saved_esp
	pushfw				# what INT pushes, so the service's IRET fits
	lcallw	*%cs:vector
	movw	%cs:saved_ss, %ss	# blocks interrupts for one instruction
	movl	%cs:saved_esp, %esp

	pushfw
	pushw	%si
	pushw	%cs
	popw	%ds
	movw	%cs:registers, %si
	movw	%ax, 0(%si)
	movw	%bx, 2(%si)
	movw	%cx, 4(%si)
	movw	%dx, 6(%si)
	movw	%di, 10(%si)
	popw	%ax
	movw	%ax, 8(%si)
	movw	%es, 12(%si)
	popw	%ax
	movw	%ax, 16(%si)

	popw	%es
	popw	%ds
	popal
	retl

	.section .data.call_interrupt, "aw"
vector:		.long	0
saved_esp:	.long	0
saved_ss:	.word	0
registers:	.word	0

# INT 1Bh: Ctrl-Break only leaves a mark that nothing reads, and shares
# the IRET of INT 23h.
	.section .text.ctrl_break_handler, "ax"
	.globl	ctrl_break_handler
	.globl	ctrl_c_handler
ctrl_break_handler:
	movb	$1, %cs:ctrl_break_seen
# INT 23h: Ctrl-C, which DOS checks for in print string whatever the BREAK
# state, goes on with the run instead of ending it.
ctrl_c_handler:
	iret

	.section .data.ctrl_break_seen, "aw"
ctrl_break_seen: .byte	0

# INT 24h: every critical disk error is answered without a prompt, with
# critical_error_answer: Fail, or on DOS 2, which knows no Fail and would
# take it for Ignore, Ignore itself. Either way it is noted for
# file_service.
	.section .text.critical_error_handler, "ax"
	.globl	critical_error_handler
critical_error_handler:
	movb	$1, %cs:critical_error_seen
	movb	%cs:critical_error_answer, %al
	iret

	.section .data.critical_error, "aw"
	.globl	critical_error_answer
critical_error_answer:	.byte	3	# Fail
critical_error_seen:	.byte	0

# file_service: INT 21h for a service that reaches the disk, with the
# registers as that service takes them, called with a near CALL. A
# critical disk error that was answered with Ignore (DOS 2) makes it fail
# as Fail does on DOS 3: CF set and AX 53h. Changes only AX and the flags
# beyond what the service itself returns.
	.section .text.file_service, "ax"
	.globl	file_service
file_service:
	movb	$0, %cs:critical_error_seen
	int	$0x21
	jc	1f
	cmpb	$0, %cs:critical_error_seen
	je	1f
	movw	$0x53, %ax
	stc
1:	retw
