<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="fr">
<context>
    <name>ColorScale</name>
    <message>
        <source> palette deja sauvée; risque d&apos;ecrasement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Si ça s&apos;affiche c&apos;est qu&apos;il y a un blem avec le savepalette</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAcqCouplage</name>
    <message>
        <source>Erreur traitement data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur Paramètres incorrects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur init plate POSTURO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur init plate PLANO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur inattendue: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAcqPosturo</name>
    <message>
        <source>Erreur traitement data : l&apos;enregistrement s&apos;arrête à la première trame illisible. Les %1 échantillons reçus avant elle sont enregistrés (%2 s au lieu de %3 s).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAcqui</name>
    <message>
        <source>Attente pied gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attente pied droit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;acquisition est-elle correcte ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate-forme podo absente ou défectueuse !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAcquiSX</name>
    <message>
        <source>Acqui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le patient doit commencer la marche avant %1 sec</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlatePosturo</name>
    <message>
        <source>La plate-forme de force est utilisée par le processus %1 (port %2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrialStore</name>
    <message>
        <source>Base de données occupée par un autre programme : nouvel essai d&apos;enregistrement…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de récupération %1 est endommagé (%2) : il est laissé en place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Un essai enregistré le %1 (%2 s à %3 Hz, type « %4 ») n&apos;a pas pu être écrit dans la base de données : %5
Il a été conservé dans %6.

L&apos;enregistrer maintenant dans la base de données ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;essai conservé n&apos;a pas pu être enregistré (%1). Il reste dans %2 et sera proposé au prochain démarrage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;essai conservé a été enregistré sous le numéro %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;essai n&apos;a pas pu être enregistré dans la base de données (%1) ni conservé dans un fichier de récupération (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>elle est restée occupée par un autre programme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;essai n&apos;a pas pu être enregistré dans la base de données : %1
Il n&apos;est pas perdu : il est conservé dans %2 et sera proposé à l&apos;enregistrement au prochain démarrage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une acquisition de %1 images enregistrée le %2 n&apos;a pas pu être écrite dans la base de données : %3
Elle a été conservée dans %4.

L&apos;enregistrer maintenant dans la base de données ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;acquisition conservée n&apos;a pas pu être enregistrée (%1). Elle reste dans %2 et sera proposée au prochain démarrage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;acquisition conservée a été enregistrée sous le numéro %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Veltra</name>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeltraConfig</name>
    <message>
        <source>Please find the file &quot;VELTRA.INI&quot; and place it in the &quot;VELTRA.DLL&quot; directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Plate Interface - Interface inconnue : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Plateform - Plateforme inconnue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le lien ne mène à aucun fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de configuration %1 ne peut pas être lu : %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeltraDevices</name>
    <message>
        <source>HvMuxUsb load error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> : erreur chargement - load error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stubdrv.dll introuvable<byte value="xd"/>
stubdrv.dll load error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type interface inconnue<byte value="xd"/>
unkown interface type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeltraDrawing</name>
    <message>
        <source>Longueur : %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Largeur : %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle : %1°</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeltraUnits</name>
    <message>
        <source>g/cm²</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KPa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>psi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeltraWalkway</name>
    <message>
        <source>Pied gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Appui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple Appui</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vt::TfmMsgBox</name>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vt::TfmParamDyn</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faites descendre le patient de la plateforme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre d&apos;images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement vidéo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>img/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le nombre d&apos;images est limité à %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vt::TfmParamPos</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Facteur de moyennage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre d&apos;images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nb max Images :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nb max images :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement vidéo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètre hors limite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le nombre d&apos;images est limité à %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence minimale est limitée à </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vt::TfmProgress</name>
    <message>
        <source>Progression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro d&apos;image :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Terminer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vt::podo::TfmLive</name>
    <message>
        <source>Centres de gravité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;RAZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAZ &amp;limites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarme sonore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CG gauche/droite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positionnez le patient en appui bi-podal !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
