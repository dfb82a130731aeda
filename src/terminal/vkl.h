// The text-adventure player: vkl files of the data folder hold named pages of markup; a page
// prints its text and offers options, each leading to another page.
#pragma once
#include <string>

// The joined markup of a vkl file's bytes: every item in order without a separator, every "]"
// turned into ",". False with the reason when the file is not a readable item stream.
bool JoinVklItems(const std::string& fileBytes, std::string& markup, std::string& error);

// Starts the adventure in the data folder's file of that name at its page "start".
void LoadVklGame(const std::string& fileName);
// Prints the page VklPage and sets up its options.
void RenderVklPage();
// Takes the typed InputLine while an adventure runs.
void VklGameInput();
