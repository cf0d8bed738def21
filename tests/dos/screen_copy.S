# SCREEN.COM [TEXT]: adds to SCREENS.BIN the text screen at B800h (4,000
# bytes), the BIOS's cursor of page 0 (column, row) and the command tail
# (its length, then 127 bytes): what a test on an 8086 or 286 reads back,
# where the programs and the test's other helpers, made for a 386, end at
# once. So in 8086 instructions only; it changes nothing on the screen.
	.code16
	.arch	i8086
	.section .startup, "ax"
	.globl	_start
_start:
	movw	$screens, %dx
	movw	$0x3D01, %ax		# open for writing
	int	$0x21
	jnc	1f
	xorw	%cx, %cx
	movb	$0x3C, %ah		# or create
	int	$0x21
	jc	failed
1:	movw	%ax, %bx
	movw	$0x4202, %ax		# to its end
	xorw	%cx, %cx
	xorw	%dx, %dx
	int	$0x21
	pushw	%ds
	movw	$0xB800, %ax
	movw	%ax, %ds
	xorw	%dx, %dx
	movw	$4000, %cx
	movb	$0x40, %ah		# write
	int	$0x21
	movw	$0x40, %ax		# the BIOS's data
	movw	%ax, %ds
	movw	$0x50, %dx
	movw	$2, %cx
	movb	$0x40, %ah
	int	$0x21
	popw	%ds
	movw	$0x80, %dx		# the command tail
	movw	$128, %cx
	movb	$0x40, %ah
	int	$0x21
	movb	$0x3E, %ah		# close
	int	$0x21
	movw	$0x4C00, %ax
	int	$0x21
failed:	movw	$0x4C01, %ax
	int	$0x21
screens:	.asciz	"SCREENS.BIN"
