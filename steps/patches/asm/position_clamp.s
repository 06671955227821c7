; The standing fixes' position clamp. It clamps the byte at $91 + X to the
; range 0x08 to 0xE8 (a value below 0x08 becomes 0x08, a value of 0xE8 or
; more becomes 0xE8), stores it back, loads A from $0679 + X and returns:
; the game's code after the call goes on with that value in A. It lies in
; the Koopa Kids' bank (file offsets 0x2010 to 0x400F), right after the
; Koopa Kids' index clamp, and the game's code calls it from $B3F4
; (file offset 0x3404).

        .include "routine.inc"

POSITION = $91                 ; zero page, indexed by X
LOADED_AFTER = $0679           ; what the replaced code loaded, indexed by X
LOWEST = $08
HIGHEST = $E8

        routine 1, $A000, $BFC0
position_clamp:
        lda     POSITION,x
        cmp     #LOWEST
        bcc     @low
        cmp     #HIGHEST
        bcc     @store
        lda     #HIGHEST
        bcs     @store         ; always: the CMP above left the carry set
@low:   lda     #LOWEST
@store: sta     POSITION,x
        lda     LOADED_AFTER,x
        rts
        end_routine

        .export position_clamp
