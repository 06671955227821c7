; The Koopa Kids' index clamp, in the Koopa Kids' bank (file offsets 0x2010
; to 0x400F, mapped at $A000). It limits Y to at most 2, then loads A from
; the game's table at $AE82 with that index, and returns with Y limited. The
; game's code calls it from $AFD1 (file offset 0x2FE1). It ends before the
; standing fixes' position clamp at $BFC0.

        .include "routine.inc"

KID_TABLE = $AE82              ; the game's own table
HIGHEST_INDEX = $02
NEXT_ROUTINE = $BFC0           ; the position clamp

        routine 1, $A000, $BFB0
koopa_kid_clamp:
        tya
        cmp     #HIGHEST_INDEX
        bcc     @index
        lda     #HIGHEST_INDEX
@index: tay
        lda     KID_TABLE,y
        rts
        end_routine
        .assert * <= NEXT_ROUTINE, error, "the routine runs into the position clamp"

        .export koopa_kid_clamp
