; The anchor's swap routine, in the item bank (file offsets 0x34010 to
; 0x3600F, mapped at $A000). When the anchor acts like one of the items 1
; to 8, the anchor step points it at the game's handler at $A5B6 and writes
; a call of this routine at $A5F5 (file offset 0x34605): for the anchor's
; item code in X it puts another item code in its place, then loads that
; item's entry of the game's table at $A565. The anchor step writes the
; drawn item itself into the LDX operand, so that the anchor really takes on
; the item the seed chose; the handler and the table serve every code from
; 1 to 8.

        .include "routine.inc"

ANCHOR = $0A                   ; the anchor's item code
ITEM_TABLE = $A565             ; the game's own table, indexed by item code

        routine 26, $A000, $B540
anchor_swap:
        cpx     #ANCHOR
        bne     @load          ; not the anchor: keep X
@item:  ldx     #$00           ; the drawn item, filled in by the step
@load:  lda     ITEM_TABLE,x
        rts
        end_routine
ITEM_OPERAND = @item + 1       ; where the step writes the drawn item

        .export anchor_swap, ITEM_OPERAND
