; The hammer's lock check, in the item bank (file offsets 0x34010 to
; 0x3600F, mapped at $A000). The map's hammer code calls it from $A6C6
; (file offset 0x346D6, after a NOP at 0x346D5). It takes the result of its
; SBC #$51: a result below 2 goes straight to the final CMP #$02; a result
; of 3, 5 or 0x93 is replaced by the zero-page byte $00 shifted right by one
; before the final CMP #$02; any other result goes to the final CMP #$02
; unchanged. The caller reads the flags of that last comparison. It ends
; before the anchor's swap routine at $B540.

        .include "routine.inc"

MAP_TILE = $00                 ; zero page
NEXT_ROUTINE = $B540           ; the anchor's swap routine

        routine 26, $A000, $B520
lock_check:
        sbc     #$51
        cmp     #$02
        bcc     @compare       ; below 2
        cmp     #$03
        beq     @lock
        cmp     #$05
        beq     @lock
        cmp     #$93
        bne     @compare
@lock:  lda     MAP_TILE
        lsr     a
@compare:
        cmp     #$02
        rts
        end_routine
        .assert * <= NEXT_ROUTINE, error, "the routine runs into the anchor's swap routine"

        .export lock_check
