#pragma once

#include <array>
#include <string_view>

#include "steps/text/text_pools.h"

namespace brimvale {

// The princess writes from wherever she is being kept, about whatever is on
// her mind. Entries never end in a row break.
// clang-format off
inline constexpr std::array<std::string_view, kLetterPoolSize> kPrincessLetters{{
    "Dear Mario,#The Koopalings stole#the wands again.#Bring them back#before tea time!#Peach",
    "Dear Mario,#I am baking a cake.#It has three layers#and no Goombas in it.#Hurry home!#Peach",
    "Dear Mario,#Is Luigi still in#your old overalls?#Tell him green is#his colour.#Peach",
    "Dear Mario,#Toad says the map#changed overnight.#Never trust a pipe#you can't see into.#Good luck!#Peach",
    "Dear Mario,#I have enclosed a#Tanooki suit. Please#do not ask where#I got it.#Peach",
    "Dear Mario,#The Hammer Brothers#keep wandering the#map. Bonk them!#Peach",
    "Dear Mario,#Bowser sent me a#postcard from Dark#Land. It said wish#you were here. Ugh.#Peach",
    "Dear Mario,#Desert Land is hot.#Bring water and watch#out for that angry#sun. He means it.#Peach",
    "Dear Mario,#Water Land is lovely#this time of year,#except for the giant#fish. Swim fast!#Peach",
    "Dear Mario,#Everything in Giant#Land is huge. Even#the bills. Especially#the bills.#Peach",
    "Dear Mario,#Sky Land has lovely#clouds. Try not to#fall off any of them.#Peach",
    "Dear Mario,#Ice Land is slippery.#Wear sensible shoes,#or a Goomba's shoe.#Peach",
    "Dear Mario,#Pipe Land has so many#pipes. Have you tried#being a plumber?#Peach",
    "Dear Mario,#I tried to whistle#and ended up in#another world.#Now I'm back. Oops.#Peach",
    "Dear Mario,#A frog suit is the#height of fashion in#Water Land. Ribbit!#Peach",
    "Dear Mario,#The mushroom houses#are open again. Toad#says pick a box,#any box.#Peach",
    "Dear Mario,#Please stop jumping#on the kings' dogs.#Those are the kings.#Peach",
    "Dear Mario,#I am still in this#castle. The food is#fine, the company is#not. Come soon.#Peach",
    "Dear Mario,#Remember to duck#the Boomerang Bros.#The boomerangs come#back. Always.#Peach",
    "Dear Mario,#I hid a whistle#somewhere. Or was it#in my other dress?#Peach",
    "Dear Mario,#The airships are#flying low today.#Grab a propeller and#hang on tight!#Peach",
    "Dear Mario,#Lakitu keeps throwing#Spinies at the post#office. Letters may#be late.#Peach",
    "Dear Mario,#Thank you for all#your hard work. The#kingdom is grateful.#Mostly.#Peach",
    "Dear Mario,#A Boo followed me#home. When I looked#at him he hid. Rude.#Peach",
    "Dear Mario,#Have you met the#Koopa Kids? Seven of#them, all with wands,#none with manners.#Peach",
    "Dear Mario,#The card game is#rigged. I'm sure of#it. Still, try for#three stars!#Peach",
    "Dear Mario,#I am sending you a#star. Run fast while#it lasts!#Peach",
    "Dear Mario,#I knitted you a new#cap. It is red, of#course. Everything#is red.#Peach",
    "Dear Mario,#Mind the Thwomps.#They look angry, but#they are only shy.#Peach",
    "Dear Mario,#Kuribo's shoe is#quite comfortable.#I'd wear it dancing.#Peach",
    "Dear Mario,#I heard the music#changed in every#stage. Please dance#responsibly.#Peach",
    "Dear Mario,#Bowser keeps asking#me to marry him.#The answer is still#no. Forever no.#Peach",
    "Dear Mario,#Did you know a P Wing#lets you fly over a#whole stage? Cheater.#Peach",
    "Dear Mario,#The Piranha Plants#bite. Please don't#try to water them.#Peach",
    "Dear Mario,#The Cheep Cheeps have#been jumping past my#window all day.#Peach",
    "Dear Mario,#My castle has a new#moat. It is full of#Bloopers. Bring a#snorkel.#Peach",
    "Dear Mario,#Enclosed is a hammer.#Use it on rocks, not#on Luigi.#Peach",
    "Dear Mario,#I wrote this letter#in a hurry. The Koopa#guards are coming.#Peach",
    "Dear Mario,#Toad says hi. Then#he says hi again.#He has only one line.#Peach",
    "Dear Mario,#Please collect every#coin you find.#Castles aren't cheap.#Peach",
    "Dear Mario,#I counted the Goombas#in Grass Land. There#are too many.#Peach",
    "Dear Mario,#Morton is loud, Roy#is rude and Wendy#stole my ring. Get it#back, please!#Peach",
    "Dear Mario,#Lemmy juggles balls,#Iggy laughs a lot and#Larry is always late.#Peach",
    "Dear Mario,#Ludwig plays the#organ at midnight.#Nobody can sleep.#Stop him!#Peach",
    "Dear Mario,#Sky Land's clouds are#soft, but the ground#below is not.#Peach",
    "Dear Mario,#Don't run with a#Tanooki tail. You'll#trip. I told Luigi#the same.#Peach",
    "Dear Mario,#I hear a Hammer Bro#has a suit just like#his. Fashion thief!#Peach",
    "Dear Mario,#There is a treasure#ship full of coins.#Catch it if you can!#Peach",
    "Dear Mario,#If the stage ends in#a castle, I might be#in it. Or not.#Peach",
    "Dear Mario,#The Angry Sun has#been grounded. He#won't stop glaring.#Peach",
    "Dear Mario,#Even the Bullet Bills#send their regards.#Very quickly.#Peach",
    "Dear Mario,#Always look for a#secret exit. Life is#full of them.#Peach",
    "Dear Mario,#I trained a Koopa to#bring you this. He#ate half of it.#Peach",
    "Dear Mario,#The pipes in this#kingdom are a maze.#Follow your nose.#Peach",
    "Dear Mario,#Don't forget your#anchor. The airships#get away otherwise.#Peach",
    "Dear Mario,#Rumour has it that#the levels moved. Do#not panic. Much.#Peach",
    "Dear Mario,#I'm proud of you.#Now please hurry, the#tea is getting cold.#Peach",
}};
// clang-format on

// Bowser's letter, the last one of the game.
// clang-format off
inline constexpr std::array<std::string_view, kBowserPoolSize> kBowserLetters{{
    "Mario!#I have the princess.#Come to Dark Land if#you dare. Gwahaha!#King Bowser",
    "Mario,#My kids lost their#wands? Unbelievable.#No allowance for a#month. Bowser",
    "Mario!#The princess says hi.#Just kidding, she says#hurry up. Bowser",
    "Hey, plumber!#My castle has lava,#spikes and rotodiscs.#Just you wait!#Bowser",
    "Mario!#You can't beat me.#I have fire breath,#and you have a hat.#Bowser",
    "Greetings, Mario!#Dark Land is lovely#this time of year.#Bring a fire flower.#Bowser",
    "Mario,#I've stolen all the#warp whistles. Walk,#plumber, walk!#Bowser",
    "Mario!#My airships are the#finest in the land.#Try not to fall off!#Bowser",
    "Mario!#You fell for it!#The princess is mine.#Also, nice hat.#Bowser",
    "Mario,#Stop stomping my#Goombas. They have#families, you know.#Bowser",
    "Bwahaha!#My castle has a trap#door with your name#on it. Literally.#Bowser",
    "Mario,#I've hidden the#princess in a castle.#Which one? Guess!#Bowser",
    "Mario!#I ate the princess's#cake. It was great.#Come and complain!#Bowser",
    "Dear plumber,#Your brother called.#I told him you were#busy losing. Bowser",
    "Mario,#The Koopalings say#hello. And ouch.#Mostly ouch. Bowser",
    "Mario!#Jump on my head? Ha!#Try jumping over my#fireballs first!#Bowser",
    "Mario,#I rearranged all the#levels. Good luck!#You will need it.#Bowser",
    "Mario!#My shell is harder#than your head. Let's#find out! Gwahaha!#Bowser",
}};
// clang-format on

static_assert(everyEntryFilled(kPrincessLetters));
// Both checks run at compile time, so a pool that fails everyEntryFilled stops the build. If a
// pool's size constant is larger than the number of literals listed, the remaining entries are
// value-initialized string_views, and listing more literals than the size allows does not compile.
static_assert(everyEntryFilled(kBowserLetters));

}  // namespace brimvale
