<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>ColorScale</name>
    <message>
        <source> palette deja sauvée; risque d&apos;ecrasement</source>
        <translation> palette already saved; it could be overwritten</translation>
    </message>
    <message>
        <source> Si ça s&apos;affiche c&apos;est qu&apos;il y a un blem avec le savepalette</source>
        <translation> If this shows, something went wrong with the palette save</translation>
    </message>
</context>
<context>
    <name>TAcqCouplage</name>
    <message>
        <source>Erreur traitement data</source>
        <translation>Data processing error</translation>
    </message>
    <message>
        <source>Erreur Paramètres incorrects</source>
        <translation>Error: incorrect parameters</translation>
    </message>
    <message>
        <source>Erreur init plate POSTURO</source>
        <translation>Error initialising the POSTURO plate</translation>
    </message>
    <message>
        <source>Erreur init plate PLANO</source>
        <translation>Error initialising the PLANO plate</translation>
    </message>
    <message>
        <source>Erreur inattendue: %1</source>
        <translation>Unexpected error: %1</translation>
    </message>
</context>
<context>
    <name>TAcqPosturo</name>
    <message>
        <source>Erreur traitement data : l&apos;enregistrement s&apos;arrête à la première trame illisible. Les %1 échantillons reçus avant elle sont enregistrés (%2 s au lieu de %3 s).</source>
        <translation>Data processing error: the recording stops at the first unreadable frame. The %1 samples received before it are stored (%2 s instead of %3 s).</translation>
    </message>
</context>
<context>
    <name>TAcqui</name>
    <message>
        <source>Attente pied gauche</source>
        <translation>Waiting for the left foot</translation>
    </message>
    <message>
        <source>Attente pied droit</source>
        <translation>Waiting for the right foot</translation>
    </message>
    <message>
        <source>Attention...</source>
        <translation>Attention...</translation>
    </message>
    <message>
        <source>L&apos;acquisition est-elle correcte ?</source>
        <translation>Is the acquisition correct?</translation>
    </message>
    <message>
        <source>Plate-forme podo absente ou défectueuse !</source>
        <translation>Pressure plate missing or faulty!</translation>
    </message>
</context>
<context>
    <name>TAcquiSX</name>
    <message>
        <source>Acqui</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Arret</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Le patient doit commencer la marche avant %1 sec</source>
        <translation>The patient must start walking within %1 s</translation>
    </message>
</context>
<context>
    <name>TPlatePosturo</name>
    <message>
        <source>La plate-forme de force est utilisée par le processus %1 (port %2).</source>
        <translation>The force plate is in use by process %1 (port %2).</translation>
    </message>
</context>
<context>
    <name>TrialStore</name>
    <message>
        <source>Base de données occupée par un autre programme : nouvel essai d&apos;enregistrement…</source>
        <translation>Database busy with another program: trying again to store the trial…</translation>
    </message>
    <message>
        <source>Le fichier de récupération %1 est endommagé (%2) : il est laissé en place.</source>
        <translation>The recovery file %1 is damaged (%2): it is left in place.</translation>
    </message>
    <message>
        <source>Un essai enregistré le %1 (%2 s à %3 Hz, type « %4 ») n&apos;a pas pu être écrit dans la base de données : %5
Il a été conservé dans %6.

L&apos;enregistrer maintenant dans la base de données ?</source>
        <translation>A trial recorded on %1 (%2 s at %3 Hz, type &quot;%4&quot;) could not be written to the database: %5
It was kept in %6.

Store it in the database now?</translation>
    </message>
    <message>
        <source>L&apos;essai conservé n&apos;a pas pu être enregistré (%1). Il reste dans %2 et sera proposé au prochain démarrage.</source>
        <translation>The kept trial could not be stored (%1). It stays in %2 and will be offered at the next start.</translation>
    </message>
    <message>
        <source>L&apos;essai conservé a été enregistré sous le numéro %1.</source>
        <translation>The kept trial was stored as number %1.</translation>
    </message>
    <message>
        <source>L&apos;essai n&apos;a pas pu être enregistré dans la base de données (%1) ni conservé dans un fichier de récupération (%2).</source>
        <translation>The trial could be neither stored in the database (%1) nor kept in a recovery file (%2).</translation>
    </message>
    <message>
        <source>elle est restée occupée par un autre programme.</source>
        <translation>it stayed busy with another program.</translation>
    </message>
    <message>
        <source>L&apos;essai n&apos;a pas pu être enregistré dans la base de données : %1
Il n&apos;est pas perdu : il est conservé dans %2 et sera proposé à l&apos;enregistrement au prochain démarrage.</source>
        <translation>The trial could not be stored in the database: %1
It is not lost: it is kept in %2 and will be offered for storing at the next start.</translation>
    </message>
    <message>
        <source>Une acquisition de %1 images enregistrée le %2 n&apos;a pas pu être écrite dans la base de données : %3
Elle a été conservée dans %4.

L&apos;enregistrer maintenant dans la base de données ?</source>
        <translation>An acquisition of %1 images recorded on %2 could not be written to the database: %3
It was kept in %4.

Store it in the database now?</translation>
    </message>
    <message>
        <source>L&apos;acquisition conservée n&apos;a pas pu être enregistrée (%1). Elle reste dans %2 et sera proposée au prochain démarrage.</source>
        <translation>The kept acquisition could not be stored (%1). It stays in %2 and will be offered at the next start.</translation>
    </message>
    <message>
        <source>L&apos;acquisition conservée a été enregistrée sous le numéro %1.</source>
        <translation>The kept acquisition was stored as number %1.</translation>
    </message>
</context>
<context>
    <name>Veltra</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>VeltraConfig</name>
    <message>
        <source>Please find the file &quot;VELTRA.INI&quot; and place it in the &quot;VELTRA.DLL&quot; directory.</source>
        <translation>Please find the file &quot;VELTRA.INI&quot; and place it in the &quot;VELTRA.DLL&quot; directory.</translation>
    </message>
    <message>
        <source>Unknown Plate Interface - Interface inconnue : </source>
        <translation>Unknown plate interface: </translation>
    </message>
    <message>
        <source>Unknown Plateform - Plateforme inconnue</source>
        <translation>Unknown platform</translation>
    </message>
    <message>
        <source>le lien ne mène à aucun fichier</source>
        <translation>the link leads to no file</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>Le fichier de configuration %1 ne peut pas être lu : %2.</source>
        <translation>The configuration file %1 cannot be read: %2.</translation>
    </message>
</context>
<context>
    <name>VeltraDevices</name>
    <message>
        <source>HvMuxUsb load error</source>
        <translation>HvMuxUsb load error</translation>
    </message>
    <message>
        <source> : erreur chargement - load error</source>
        <translation> : load error</translation>
    </message>
    <message>
        <source>stubdrv.dll introuvable<byte value="xd"/>
stubdrv.dll load error</source>
        <translation>stubdrv.dll not found<byte value="xd"/>
stubdrv.dll load error</translation>
    </message>
    <message>
        <source>Type interface inconnue<byte value="xd"/>
unkown interface type</source>
        <translation>Unknown interface type</translation>
    </message>
</context>
<context>
    <name>VeltraDrawing</name>
    <message>
        <source>Longueur : %1 %2</source>
        <translation>Length: %1 %2</translation>
    </message>
    <message>
        <source>Largeur : %1 %2</source>
        <translation>Width: %1 %2</translation>
    </message>
    <message>
        <source>Angle : %1°</source>
        <translation>Angle: %1°</translation>
    </message>
</context>
<context>
    <name>VeltraUnits</name>
    <message>
        <source>g/cm²</source>
        <translation>g/cm²</translation>
    </message>
    <message>
        <source>KPa</source>
        <translation>KPa</translation>
    </message>
    <message>
        <source>psi</source>
        <translation>psi</translation>
    </message>
</context>
<context>
    <name>VeltraWalkway</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Double Appui</source>
        <translation>Double support</translation>
    </message>
    <message>
        <source>Simple Appui</source>
        <translation>Single support</translation>
    </message>
</context>
<context>
    <name>vt::TfmMsgBox</name>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>vt::TfmParamDyn</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation>Acquisition parameters</translation>
    </message>
    <message>
        <source>Faites descendre le patient de la plateforme</source>
        <translation>Ask the patient to step off the platform</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Nombre d&apos;images</source>
        <translation>Number of images</translation>
    </message>
    <message>
        <source>Enregistrement vidéo</source>
        <translation>Video recording</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>img/s</source>
        <translation>img/s</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Le nombre d&apos;images est limité à %1</source>
        <translation>The number of images is limited to %1</translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation>The frequency must be greater than zero!</translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation>The duration must be greater than zero!</translation>
    </message>
</context>
<context>
    <name>vt::TfmParamPos</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation>Acquisition parameters</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Facteur de moyennage</source>
        <translation>Averaging factor</translation>
    </message>
    <message>
        <source>Nombre d&apos;images</source>
        <translation>Number of images</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Nb max Images :</source>
        <translation>Max. images:</translation>
    </message>
    <message>
        <source>Nb max images :</source>
        <translation>Max. images:</translation>
    </message>
    <message>
        <source>Enregistrement vidéo</source>
        <translation>Video recording</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Paramètre hors limite</source>
        <translation>Parameter out of range</translation>
    </message>
    <message>
        <source>Le nombre d&apos;images est limité à %1</source>
        <translation>The number of images is limited to %1</translation>
    </message>
    <message>
        <source>La fréquence minimale est limitée à </source>
        <translation>The minimum frequency is </translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation>The frequency must be greater than zero!</translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation>The duration must be greater than zero!</translation>
    </message>
</context>
<context>
    <name>vt::TfmProgress</name>
    <message>
        <source>Progression</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Numéro d&apos;image :</source>
        <translation>Image number:</translation>
    </message>
    <message>
        <source>&amp;Terminer</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>vt::podo::TfmLive</name>
    <message>
        <source>Centres de gravité</source>
        <translation>Centres of gravity</translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;RAZ</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>RAZ &amp;limites</source>
        <translation>Clear &amp;limits</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Alarme sonore</source>
        <translation>Sound alarm</translation>
    </message>
    <message>
        <source>CG gauche/droite</source>
        <translation>Left/right CoG</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Positionnez le patient en appui bi-podal !</source>
        <translation>Place the patient standing on both feet!</translation>
    </message>
</context>
</TS>
